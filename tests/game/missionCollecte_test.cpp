// The kill-all-and-collect mission: completion once every listed zombie has died and exactly
// MaxCollected items are collected.

#include "game/missionCollecte.h"

#include <gtest/gtest.h>

#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Wires a mission to bare zombies and items and fires their death and collect events by hand, so
// no fighting or contact is needed. Whatever should count must be created before mission() is
// called, since the mission lists zombies and items when it wakes. The events change the counters,
// and a frame then has to run before completion and the panel are checked.
class MissionCollecteTest : public game_test::GameTest {
protected:
    static Ref<AIHealth> zombie(const std::string& name) { return &GameObject::create(name).addComponent<AIHealth>(); }
    static Ref<item> pickup(const std::string& name) {
        item& i = GameObject::create(name).addComponent<item>();
        i.collectedItem = true;
        return &i;
    }
    missionCollecte& mission(int maxCollected, bool withPanel = true) {
        // The panel starts inactive, so finding it active later means the mission showed it.
        panel = withPanel ? &inactive("Loading") : nullptr;
        // Adding the component to an inactive object delays its wake until setActive below, when
        // the briefing, the panel and the maximum are already assigned.
        GameObject& o = inactive("Mission");
        missionCollecte& m = o.addComponent<missionCollecte>();
        m.Mission = &GameObject::create("Mission Briefing");
        m.Loading = panel;
        m.MaxCollected = maxCollected;
        o.setActive(true);
        frames(1);
        // Closes the briefing, so tests get a mission whose time is running again.
        m.OnPress();
        return m;
    }
    Ref<GameObject> panel;
};

TEST_F(MissionCollecteTest, CompletesOnceTheLastZombieIsDeadAndExactlyMaxCollectedItemsAreCollected) {
    const Ref<AIHealth> z = zombie("Zombie");
    const Ref<item> a = pickup("Item A"), b = pickup("Item B"), c = pickup("Item C");
    // Two of three items are asked for: c stays uncollected, which shows that the count is
    // compared with MaxCollected and not with the length of the list.
    missionCollecte& m = mission(2);
    EXPECT_EQ(m.items.size(), 3u);
    a->OnCollect.invoke();
    b->OnCollect.invoke();
    frames(1);
    EXPECT_EQ(m.CollectedItem, 2);
    EXPECT_FALSE(m.Completed);  // the zombie still lives
    EXPECT_FALSE(panel->activeSelf());
    z->_ondeath.invoke();
    frames(1);
    EXPECT_TRUE(m.Completed);
    EXPECT_TRUE(panel->activeSelf());
    (void)c;
}

TEST_F(MissionCollecteTest, OneItemShortIsNotEnough) {
    const Ref<AIHealth> z = zombie("Zombie");
    const Ref<item> a = pickup("Item A"), b = pickup("Item B");
    missionCollecte& m = mission(2);
    // Here the zombie dies before the items are complete, the reverse of the test above, so either
    // condition may be the last one met.
    z->_ondeath.invoke();
    a->OnCollect.invoke();
    frames(2);
    EXPECT_EQ(m.CollectedItem, 1);
    EXPECT_FALSE(m.Completed);
    EXPECT_FALSE(panel->activeSelf());
    b->OnCollect.invoke();
    frames(1);
    EXPECT_TRUE(m.Completed);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(MissionCollecteTest, ItemsAndZombiesMadeAfterTheWakeAreNotCounted) {
    // With no zombies listed, the item count alone holds completion back: 0 is not 1. Had the late
    // item been counted, 1 would equal 1 and the mission would complete.
    missionCollecte& m = mission(1);
    const Ref<item> late = pickup("Late Item");
    const Ref<AIHealth> lateZombie = zombie("Late Zombie");
    late->OnCollect.invoke();
    lateZombie->_ondeath.invoke();
    frames(1);
    EXPECT_EQ(m.CollectedItem, 0);
    EXPECT_EQ(m.ZombieDead, 0);
    EXPECT_FALSE(m.Completed);
}

TEST_F(MissionCollecteTest, WithoutALoadingPanelItCompletesShowingNothing) {
    // No zombies and a maximum of 0 meet both conditions from the start, so completion is reached
    // with a null panel.
    missionCollecte& m = mission(0, false);
    frames(1);
    EXPECT_TRUE(m.Completed);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MissionCollecteTest, BriefingHoldsTimeUntilItsButtonIsPressed) {
    // Built by hand because mission() presses the button itself, and this test needs the state
    // before that.
    GameObject& o = inactive("Mission");
    missionCollecte& m = o.addComponent<missionCollecte>();
    m.Mission = &GameObject::create("Mission Briefing");
    o.setActive(true);
    frames(5);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    m.OnPress();
    EXPECT_FALSE(m.Mission->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
