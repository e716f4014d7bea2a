// The kill-all mission: counting the deaths of the zombies listed when it woke, completion, and the
// briefing that holds time.

#include "game/mission1.h"

#include <gtest/gtest.h>

#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

class Mission1Test : public game_test::GameTest {
protected:
    // A main zombie's health on its own object; the mission hears only its death event.
    static Ref<AIHealth> zombie(const std::string& name) { return &GameObject::create(name).addComponent<AIHealth>(); }
    static void die(const Ref<AIHealth>& z) { z->_ondeath.invoke(); }
    mission1& mission() {
        briefing = &GameObject::create("Mission Briefing");
        GameObject& o = inactive("Mission");
        mission1& m = o.addComponent<mission1>();
        m.Mission = briefing;
        o.setActive(true);
        return m;
    }
    Ref<GameObject> briefing;
};

TEST_F(Mission1Test, CountsOnlyTheZombiesThatExistedWhenItWoke) {
    const Ref<AIHealth> a = zombie("Zombie A"), b = zombie("Zombie B"), c = zombie("Zombie C");
    mission1& m = mission();
    const Ref<AIHealth> late = zombie("Zombie Spawned Later");
    EXPECT_EQ(m.Zombies.size(), 3u);
    frames(1);
    m.OnPress();
    die(a);
    die(late);
    die(b);
    frames(1);
    EXPECT_EQ(m.ZombieDead, 2);
    EXPECT_FALSE(m.Completed);
    EXPECT_FALSE(log.contains("Finished"));
    die(c);
    frames(1);
    EXPECT_EQ(m.ZombieDead, 3);
    EXPECT_TRUE(m.Completed);
    EXPECT_EQ(log.count("Finished"), 1);
    frames(3);  // logged again in every later frame
    EXPECT_EQ(log.count("Finished"), 4);
    EXPECT_TRUE(m.Completed);
}

TEST_F(Mission1Test, BriefingHoldsTimeUntilItsButtonIsPressed) {
    zombie("Zombie");
    mission1& m = mission();
    frames(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(briefing->activeSelf());
    frames(30);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    m.OnPress();
    EXPECT_FALSE(briefing->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Mission1Test, LevelWithoutZombiesCompletesInTheFirstFrame) {
    mission1& m = mission();
    frames(1);
    EXPECT_TRUE(m.Completed);
    EXPECT_TRUE(log.contains("Finished"));
}

TEST_F(Mission1Test, DeathAfterTheMissionIsGoneReachesNothing) {
    const Ref<AIHealth> a = zombie("Zombie");
    mission1& m = mission();
    frames(1);
    destroyImmediate(&m.gameObject());
    die(a);  // the listener finds its mission destroyed
    frames(1);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
