// The collect mission's items: plain pickups taken on contact, hold-to-collect bars that drain while
// the player stands in the zone, and no contacts while time is stopped.

#include "game/item.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/slider.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

class ItemTest : public game_test::GameTest {
protected:
    // A player capsule at `position`; tagged "Player" unless told otherwise.
    GameObject& player(Vector3 position, std::string tag = "Player") {
        GameObject& p = GameObject::create("Player");
        p.setTag(std::move(tag));
        p.transform().setPosition(position);
        p.addComponent<CharacterController>();
        return p;
    }
    // An item zone of 2 x 2 x 2 at the origin, collected on contact or, with `barMax` > 0, through a bar
    // of that maximum (full) drained by `virusTime` per decrement.
    item& zone(bool plain, float barMax = 0, int virusTime = 1) {
        GameObject& o = inactive("Item");
        o.addComponent<BoxCollider>().setSize({2, 2, 2});
        o.getComponent<BoxCollider>()->setTrigger(true);
        item& i = o.addComponent<item>();
        i.collectedItem = plain;
        if (barMax > 0) {
            i.PogrammingItem = true;
            Slider& bar = GameObject::create("Bar").addComponent<Slider>();
            bar.setMaxValue(barMax);
            bar.setValue(barMax);
            i._Virus = &bar;
            i._virusTime = virusTime;
        }
        i.OnCollect.addListener([this] { ++collections; });
        o.setActive(true);
        return i;
    }
    int collections = 0;
};

TEST_F(ItemTest, PlainPickupIsCollectedOnceOnThePlayersContactAndRemoved) {
    Ref<item> pickup = &zone(true);
    player({0, 0, 0});
    frames(10);
    EXPECT_EQ(collections, 1);
    EXPECT_FALSE(pickup);
}

TEST_F(ItemTest, OtherTagsCollectNothing) {
    Ref<item> pickup = &zone(true, 1);
    player({0, 0, 0}, "Enemy");
    frames(60);
    EXPECT_EQ(collections, 0);
    ASSERT_TRUE(pickup);
    EXPECT_FLOAT_EQ(pickup->_Virus->value(), 1.0f);
}

TEST_F(ItemTest, HoldToCollectBarEmptiedByOneDecrementIsCollectedOnTheNextContact) {
    Ref<item> it = &zone(false, 1, 1);
    Ref<Slider> bar = it->_Virus;
    player({0, 0, 0});
    int emptiedAt = 0;
    for (int f = 1; f <= 60 && !emptiedAt; ++f) {
        frames(1);
        if (bar->value() <= 0) emptiedAt = f;
    }
    ASSERT_NE(emptiedAt, 0);
    EXPECT_NEAR(emptiedAt / 60.0, 0.2 + 0.04, 0.05);  // a contact (two physics steps in) plus 0.2 s
    EXPECT_EQ(collections, 0);
    frames(3);  // the next contact
    EXPECT_EQ(collections, 1);
    EXPECT_FALSE(bar);  // the bar went at the end of that frame
    ASSERT_TRUE(it);   // the item stays
    EXPECT_TRUE(it->_isCollected);
    frames(60);
    EXPECT_EQ(collections, 1);
}

TEST_F(ItemTest, BarDrainsByVirusTimeAboutEveryFifthOfASecondWhileThePlayerStays) {
    Ref<item> it = &zone(false, 10, 2);
    Ref<Slider> bar = it->_Virus;
    player({0, 0, 0});
    frames(60);  // 1 s: about four decrements of 2 (each scheduled by the first contact after the last)
    EXPECT_GE(bar->value(), 10.0f - 5 * 2);
    EXPECT_LE(bar->value(), 10.0f - 4 * 2);
    EXPECT_EQ(std::fmod(bar->value(), 2.0f), 0.0f);
    EXPECT_EQ(collections, 0);
}

TEST_F(ItemTest, ScheduledDecrementStillRunsAfterThePlayerLeaves) {
    Ref<item> it = &zone(false, 5, 1);
    Ref<Slider> bar = it->_Virus;
    GameObject& p = player({0, 0, 0});
    for (int f = 0; f < 60 && !it->_isCollecting; ++f) frames(1);
    ASSERT_TRUE(it->_isCollecting);
    p.transform().setPosition({50, 0, 0});
    frames(30);
    EXPECT_FLOAT_EQ(bar->value(), 4.0f);
    EXPECT_FALSE(it->_isCollecting);
}

TEST_F(ItemTest, NoContactAndNoDecrementWhileTimeIsStopped) {
    Ref<item> pickup = &zone(true);
    Ref<item> hold = &zone(false, 1, 1);
    Time::setTimeScale(0);
    player({0, 0, 0});
    frames(120);
    EXPECT_EQ(collections, 0);
    EXPECT_TRUE(pickup);
    EXPECT_FALSE(hold->_isCollecting);
    EXPECT_FLOAT_EQ(hold->_Virus->value(), 1.0f);
    Time::setTimeScale(1);
    frames(60);
    EXPECT_EQ(collections, 2);
}

}  // namespace
