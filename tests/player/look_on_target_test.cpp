// The lock-on on the unarmed rig: which target it picks among live, dead and plain targets, its reach,
// the "Look At" toggle between the follow and the look-at camera, and when it does nothing at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/scene_manager.h"
#include "enemies/ZombieHealth.h"
#include "player/LookOnTarget.h"
#include "player/ThirdPersonController_UNARMED.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Loads a small scene with a player and two cameras, places tagged targets straight ahead at exact
// distances, and reads from controller and cameras whether the lock is on. The lock-on lists its
// targets in its first frame, so most tests create them before the first frames() call, while the
// picking test assigns the list itself. A tap on "Look At" takes effect in the frame that follows.
RuntimeConfig rigConfig() {
    RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

// Live and Dead targets carry a ZombieHealth and differ in isDead; a Plain one has the tag but no
// health component.
enum class Kind { Live, Dead, Plain };

class LookOnTargetTest : public testing_support::EngineTest {
protected:
    LookOnTargetTest() : EngineTest(rigConfig()) {}

    void SetUp() override {
        ASSERT_TRUE(SceneManager::openScene("combat/unarmed_rig.json").isValid());
        player = GameObject::find("Player");
        lockOn = player->getComponent<LookOnTarget>();
        controller = player->getComponent<ThirdPersonController_UNARMED>();
        follow = GameObject::find("Follow Camera");
        look = GameObject::find("Look-At Camera")->getComponent<LookAtCamera>();
        ASSERT_TRUE(lockOn && controller && follow && look);
    }

    // A target `d` units ahead of the player, which stands at the origin.
    static Ref<GameObject> target(float d, Kind kind) {
        GameObject& t = GameObject::create("Target at " + std::to_string(d));
        t.setTag("Target");
        t.transform().setPosition({0, 0, d});
        if (kind != Kind::Plain) t.addComponent<ZombieHealth>().isDead = kind == Kind::Dead;
        return Ref<GameObject>(&t);
    }

    InputDriver& in() { return Input::driver(); }
    // The flag and both cameras have to agree, so a switch that stopped halfway does not count as
    // locked.
    bool locked() const { return controller->lookAt && !follow->activeSelf() && look->isLive(); }

    Ref<GameObject> player, follow;
    Ref<LookOnTarget> lockOn;
    Ref<ThirdPersonController_UNARMED> controller;
    Ref<LookAtCamera> look;
};

// A live zombie sets the distance that later entries must beat; dead and plain ones can be picked
// but set none. After a live one at 5, a dead one at 3 wins. After a live one at 3, a plain one at
// 5 loses, yet after a plain one at 3 it is taken.
TEST_F(LookOnTargetTest, PicksTheLastEntryNearerThanEveryLiveZombieBeforeIt) {
    // The component's start has to be over before a case assigns Enemy, or its own listing would
    // replace the assigned targets.
    frames(1);
    struct Entry {
        float d;
        Kind kind;
    };
    struct Case {
        std::vector<Entry> entries;
        int pick;
    };
    const Case cases[] = {
        {{{3, Kind::Live}, {5, Kind::Live}}, 0},
        {{{3, Kind::Dead}, {5, Kind::Live}}, 1},   // the dead one does not raise the bar
        {{{5, Kind::Live}, {3, Kind::Dead}}, 1},
        {{{3, Kind::Plain}, {5, Kind::Plain}}, 1},  // no live zombie: the last one
        {{{3, Kind::Live}, {5, Kind::Plain}}, 0},
    };
    for (const Case& c : cases) {
        std::vector<Ref<GameObject>> made;
        for (const Entry& e : c.entries) made.push_back(target(e.d, e.kind));
        lockOn->Enemy = made;
        EXPECT_EQ(lockOn->NeasrstEnemy(), Ref<Transform>(&made[static_cast<size_t>(c.pick)]->transform()))
            << "case with the pick " << c.pick << " at " << c.entries[static_cast<size_t>(c.pick)].d;
        for (const Ref<GameObject>& t : made) destroy(t);
        frames(1);
    }
}

TEST_F(LookOnTargetTest, ListsTheTargetsOfItsStartAndSkipsDestroyedOnes) {
    const Ref<GameObject> nearest = target(2, Kind::Live);
    const Ref<GameObject> farther = target(6, Kind::Live);
    frames(1);
    EXPECT_EQ(lockOn->Enemy.size(), 2u);
    // At 1 unit this one would be the nearest, but the list was made before it existed.
    target(1, Kind::Live);
    EXPECT_EQ(lockOn->NeasrstEnemy().get(), &nearest->transform()) << "targets made after the start do not count";
    destroy(nearest);
    frames(1);
    EXPECT_EQ(lockOn->NeasrstEnemy().get(), &farther->transform());
    destroy(farther);
    frames(1);
    // With its listed targets gone the search gives an empty Ref, and no error is logged on the
    // way.
    EXPECT_FALSE(lockOn->NeasrstEnemy());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(LookOnTargetTest, LookAtLocksWithinReachAndUnlocksOnASecondPressOrOutOfReach) {
    const Ref<GameObject> t = target(7, Kind::Live);
    // The lock-on works while aiming or in combat; this test takes the first way.
    controller->isAiming = true;
    frames(1);
    // The look-at camera gets its target while aiming, before a press; the key decides whether
    // that camera takes over.
    EXPECT_EQ(look->lookAt.get(), &t->transform());
    EXPECT_FALSE(controller->lookAt);
    in().tap("Look At");
    frames(1);
    EXPECT_TRUE(locked()) << "exactly at the reach";
    frames(5);
    EXPECT_TRUE(locked()) << "the lock holds without presses";
    in().tap("Look At");
    frames(1);
    EXPECT_FALSE(controller->lookAt);
    EXPECT_TRUE(follow->activeSelf());

    in().tap("Look At");
    frames(1);
    ASSERT_TRUE(locked());
    // A hundredth beyond the reach of 7 is enough to release the lock without a press.
    t->transform().setPosition({0, 0, 7.01f});
    frames(1);
    EXPECT_FALSE(controller->lookAt) << "the target left the reach";
    EXPECT_TRUE(follow->activeSelf());
    // A press out of reach is not remembered: the single tap after the target comes back to 3
    // units locks, where a stored one would have turned it into an unlock.
    in().tap("Look At");
    frames(1);
    EXPECT_FALSE(controller->lookAt) << "no lock beyond the reach";

    t->transform().setPosition({0, 0, 3});
    in().tap("Look At");
    frames(1);
    ASSERT_TRUE(locked());
    destroy(t);
    // The target goes at the end of the first frame, so the second is the one that runs without
    // it.
    frames(2);
    EXPECT_FALSE(controller->lookAt) << "no target left";
    EXPECT_TRUE(follow->activeSelf());
}

TEST_F(LookOnTargetTest, WorksOnlyWhileAimingOrInCombat) {
    const Ref<GameObject> t = target(3, Kind::Live);
    frames(1);
    // The target is well within reach, but the player neither aims nor fights, so the press does
    // nothing and the look-at camera is given no target.
    in().tap("Look At");
    frames(1);
    EXPECT_FALSE(controller->lookAt);
    EXPECT_FALSE(look->lookAt);
    EXPECT_TRUE(follow->activeSelf());

    controller->isInCombat = true;
    in().tap("Look At");
    frames(1);
    EXPECT_TRUE(locked());
    controller->isInCombat = false;
    // At 30 units the lock would be released in combat. With combat over the distance is no longer
    // acted on, so the lock remains.
    t->transform().setPosition({0, 0, 30});
    frames(2);
    EXPECT_TRUE(locked()) << "the cameras stay as they are";
}

}  // namespace
