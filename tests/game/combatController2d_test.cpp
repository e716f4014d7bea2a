// The side-view controller on a rig (a fixed camera looking along +x, the player with a disabled
// armed controller beside it, knife and inactive rifle in the holder): speeds and turns along z from
// the engine's own input, melee combos timed by the test clips, weapon switches under a running combo,
// and the gun that attacks by itself while its target is ready.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/render/renderer.h"
#include "engine/runtime/detail/runtime_state.h"
#include "engine/scene/scene_manager.h"
#include "game/BombController.h"
#include "game/combatController2d.h"
#include "player/Attacks.h"
#include "player/MeleeWeapon.h"
#include "player/ShootingWeapon.h"
#include "player/WeaponHolder.h"
#include "tests/support/attack_step.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

RuntimeConfig rigConfig() {
    RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

using testing_support::attackStep;

// The engine's default input settings: "Horizontal" reads the device axis "X" unsmoothed, "Run" is
// the left shift key and "Fire1" the left control key.
constexpr KeyCode kRun = KeyCode::LeftShift;
constexpr KeyCode kFire = KeyCode::LeftControl;

class SideViewControllerTest : public testing_support::EngineTest {
protected:
    SideViewControllerTest() : EngineTest(rigConfig()) {}

    void SetUp() override {
        ASSERT_TRUE(SceneManager::openScene("combat/side_view_rig.json").isValid());
        player = GameObject::find("Player");
        ASSERT_TRUE(player);
        controller = player->getComponent<combatController2d>();
        animator = player->getComponent<Animator>();
        holder = player->getComponentInChildren<WeaponHolder>();
        knife = GameObject::find("Player/Weapon Holder/Knife");
        rifle = Ref<GameObject>(&holder->transform().getChild(1)->gameObject());
        ASSERT_TRUE(controller && animator && holder && knife && rifle);
        knifeSteps = {attackStep("Knife Attack", 1, weaponType::knif), attackStep("Knife Attack", 2, weaponType::knif),
                      attackStep("Knife Attack", 3, weaponType::knif)};
        rifleSteps = {attackStep("Rifle Attack", 1, weaponType::rifle),
                      attackStep("Rifle Attack", 2, weaponType::rifle)};
        controller->combatAttacks = {knifeSteps[0], rifleSteps[0], knifeSteps[1], rifleSteps[1], knifeSteps[2]};
        frames(1);  // the attack list is built before the first frame
    }

    InputDriver& in() { return Input::driver(); }
    int knifeInteger() { return animator->getInteger("Knife Attack"); }
    Vector3 position() { return player->transform().position(); }
    size_t liveRoutines() { return runtime.state().routines.liveCount(); }

    // Holds the holder's switch button for two frames.
    void switchWeapon() {
        in().press("Shoot");
        frames(2);
        in().release("Shoot");
        frames(1);
    }

    // Steps until the knife integer first reads `value`; false when it does not within `limit` frames.
    bool until(int value, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (knifeInteger() == value) return true;
            frames(1);
        }
        return knifeInteger() == value;
    }

    // A body on the sight's layer at `at`, with the camera's centre on it.
    GameObject& target(Vector3 at) {
        GameObject& t = GameObject::create("Target");
        t.setLayer(8);
        CharacterController& body = t.addComponent<CharacterController>();
        body.setCenter({0, 0.9f, 0});
        t.transform().setPosition(at);
        GameObject::find("Camera")->transform().setPosition({-8, 0.9f, at.z});
        return t;
    }

    Ref<GameObject> player, knife, rifle;
    Ref<combatController2d> controller;
    Ref<Animator> animator;
    Ref<WeaponHolder> holder;
    std::vector<Ref<Attacks>> knifeSteps;
    std::vector<Ref<Attacks>> rifleSteps;
};

TEST_F(SideViewControllerTest, AxisWalksAndRunsAlongZFacingTheWayAndDeadZoneStands) {
    struct Case {
        const char* name;
        float axis;
        bool run;
        float zPerSecond;  // world units along z
        float horizontal;  // the animator's movement class
        float yaw;         // heading once turned
    };
    const Case cases[] = {
        {"inside the dead zone", 0.05f, false, 0.0f, 0.0f, 0.0f},
        {"walking right", 1.0f, false, -2.0f, 1.0f, 180.0f},
        {"walking left at half axis", -0.5f, false, 1.0f, 1.0f, 0.0f},
        {"running right", 1.0f, true, -7.9f, 2.0f, 180.0f},
        {"run held inside the dead zone", 0.05f, true, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform().setPosition({0, 0, 0});
        player->transform().setRotation(Quaternion::identity());
        in().setDeviceAxis("X", c.axis);
        if (c.run) in().press(kRun);
        frames(1);
        const Vector3 from = position();
        frames(60);
        const Vector3 moved = position() - from;
        EXPECT_NEAR(moved.z, c.zPerSecond, 0.01f);
        EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(animator->getFloat("Horizontal"), c.horizontal);
        EXPECT_EQ(controller->_running, c.run && c.horizontal > 0);
        EXPECT_QUAT_NEAR(player->transform().rotation(), Quaternion::euler(0, c.yaw, 0), 0.01f);
        in().setDeviceAxis("X", 0);
        in().release(kRun);
        frames(1);
    }
}

TEST_F(SideViewControllerTest, HeldFireComboPlaysInOrderWrapsAndStandsStillUntilReleaseEndsIt) {
    const Ref<Renderer> trail = knife->getComponent<MeleeWeapon>()->weaponTrail;
    ASSERT_TRUE(trail);
    ASSERT_EQ(controller->currentAttacks, knifeSteps);
    in().press(kFire);
    frames(1);
    ASSERT_TRUE(controller->isAttacking);
    in().setDeviceAxis("X", 1);
    in().press(kRun);
    const Quaternion facing = player->transform().rotation();
    const Vector3 from = position();
    std::vector<int> played;
    for (int i = 0; i < 100; ++i) {
        frames(1);
        const int v = knifeInteger();
        if (v != 0 && (played.empty() || played.back() != v)) played.push_back(v);
        EXPECT_TRUE(controller->isAttacking) << "frame " << i + 1;
        EXPECT_TRUE(trail->enabled()) << "the trail follows the side-view controller";
    }
    ASSERT_GE(played.size(), 5u);
    EXPECT_EQ(std::vector<int>(played.begin(), played.begin() + 5), (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_VEC3_NEAR(position(), from, 1e-5f);
    EXPECT_QUAT_NEAR(player->transform().rotation(), facing, 0.01f);
    EXPECT_FLOAT_EQ(animator->getFloat("Horizontal"), 0.0f);
    EXPECT_FALSE(controller->_running);

    in().setDeviceAxis("X", 0);
    in().release(kRun);
    in().release(kFire);
    const int last = knifeInteger();
    int frame = 0;
    while (knifeInteger() == last && frame < 60) {
        frames(1);
        ++frame;
    }
    EXPECT_EQ(knifeInteger(), 0) << "the step runs to the end of its clip and does not chain";
    EXPECT_GE(frame, 10);
    frames(2);
    EXPECT_FALSE(controller->isAttacking);
    EXPECT_EQ(controller->AttackState, attackingState::Idle);
    EXPECT_EQ(controller->nextAttack, 0);
    EXPECT_FALSE(knife->getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(trail->enabled());
    EXPECT_EQ(liveRoutines(), 0u);
    EXPECT_TRUE(log.messages().empty()) << log.messages().front().text;
}

TEST_F(SideViewControllerTest, BlockersCutTheAttackShortClosingItsDamageWindowAndStartNone) {
    const Ref<BoxCollider> hitBox = knife->getComponent<BoxCollider>();
    BombController& bomb = player->addComponent<BombController>();
    controller->bombController = Ref<BombController>(&bomb);
    struct Case {
        const char* name;
        bool combatController2d::*flag;
    };
    const Case cases[] = {{"inAction", &combatController2d::inAction},
                          {"isHanging", &combatController2d::isHanging},
                          {"throwing", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = [&](bool on) {
            if (c.flag) (*controller).*c.flag = on;
            else bomb.throwing = on;
        };
        in().press(kFire);
        ASSERT_TRUE(until(1, 3));
        frames(10);
        ASSERT_TRUE(hitBox->enabled());
        block(true);
        frames(1);  // the step resets in its next frame, its damage window closed ...
        EXPECT_EQ(knifeInteger(), 0);
        EXPECT_FALSE(hitBox->enabled());
        EXPECT_TRUE(controller->isAttacking);
        frames(1);  // ... and ends one frame later
        EXPECT_FALSE(controller->isAttacking);
        frames(5);
        EXPECT_FALSE(controller->isAttacking) << "no attack starts while blocked";
        in().release(kFire);
        block(false);
        frames(1);
    }
}

TEST_F(SideViewControllerTest, SwitchReadsTheNewWeaponAndRebuildsTheListForIt) {
    switchWeapon();
    EXPECT_EQ(holder->nextWeapon, 1);
    EXPECT_TRUE(rifle->activeSelf());
    EXPECT_EQ(controller->currentAttacks, rifleSteps);
    EXPECT_FALSE(controller->melee);
    EXPECT_FALSE(controller->HitBox);
    EXPECT_EQ(controller->shooter, rifle->getComponent<ShootingWeapon>());

    // Back to the knife; every frame of the held switch starts the list afresh.
    in().press("Shoot");
    frames(2);
    for (int i = 0; i < 3; ++i) {
        controller->currentAttacks.push_back(rifleSteps[0]);
        frames(1);
        EXPECT_EQ(controller->currentAttacks, knifeSteps) << "frame " << i;
    }
    in().release("Shoot");
    frames(2);
    EXPECT_EQ(controller->currentAttacks, knifeSteps);
    EXPECT_TRUE(controller->melee);
    EXPECT_FALSE(controller->shooter);
}

// The disabled armed controller never attacks, so the holder takes a switch in the middle of a side-view
// combo, here to a gun whose target is ready at once. A list left empty (a shotgun has no steps) or
// shorter (the rifle's two steps) ends the knife step: its own integer goes back to 0, and the chain
// neither divides by an empty list nor goes on with the knife's step.
TEST_F(SideViewControllerTest, SwitchToAGunWithFewerStepsEndsTheRunningCombo) {
    target({0, 0, -4});
    struct Case {
        const char* name;
        ShootingWeapon::type gun;
        size_t steps;
    };
    const Case cases[] = {{"a shotgun without steps", ShootingWeapon::type::Shotgun, 0},
                          {"a rifle with two steps", ShootingWeapon::type::Rifle, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rifle->getComponent<ShootingWeapon>()->weaponType = c.gun;
        in().press(kFire);
        ASSERT_TRUE(until(3));  // nextAttack is 2, past the end of either new list
        in().press("Shoot");
        frames(2);
        EXPECT_EQ(controller->currentAttacks.size(), c.steps);
        EXPECT_TRUE(rifle->getComponent<ShootingWeapon>()->isready);
        EXPECT_EQ(knifeInteger(), 0);
        frames(1);
        EXPECT_EQ(controller->AttackState, attackingState::Idle);
        EXPECT_EQ(controller->nextAttack, 0);
        in().release("Shoot");
        in().release(kFire);
        frames(2);
        EXPECT_EQ(knifeInteger(), 0);
        // The rifle then attacks its target by itself; the shotgun has no step to play.
        EXPECT_EQ(controller->isAttacking, c.steps > 0);
        EXPECT_EQ(animator->getInteger("Rifle Attack"), c.steps > 0 ? 1 : 0);
        switchWeapon();  // back to the knife
        ASSERT_TRUE(controller->melee);
        frames(40);
        ASSERT_FALSE(controller->isAttacking);
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(SideViewControllerTest, ReadyGunAttacksWithoutAButtonTurningTowardItsTargetEachTime) {
    switchWeapon();
    const Ref<ShootingWeapon> gun = rifle->getComponent<ShootingWeapon>();
    ASSERT_EQ(controller->shooter, gun);
    struct Case {
        const char* name;
        Vector3 at;
        float yaw;
    };
    const Case cases[] = {{"ahead along -z", {0, 0, -4}, 180}, {"behind along +z", {0, 0, 5}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& t = target(c.at);
        frames(1);  // the gun sees it ...
        ASSERT_TRUE(gun->isready);
        frames(1);  // ... and the controller attacks
        EXPECT_TRUE(controller->isAttacking);
        EXPECT_EQ(animator->getInteger("Rifle Attack"), 1);
        EXPECT_EQ(controller->currentAttacks, rifleSteps);
        EXPECT_QUAT_NEAR(player->transform().rotation(), Quaternion::euler(0, c.yaw, 0), 0.01f);
        frames(60);
        EXPECT_TRUE(controller->isAttacking) << "the steps chain while the target stays";
        destroy(t);
        frames(3);
        EXPECT_FALSE(gun->isready);
        EXPECT_FALSE(controller->isAttacking);
        EXPECT_EQ(animator->getInteger("Rifle Attack"), 0);
    }
}

TEST_F(SideViewControllerTest, GunStepsClipEventFiresOneShotPerPass) {
    switchWeapon();
    const Ref<ShootingWeapon> gun = rifle->getComponent<ShootingWeapon>();
    target({0, 0, -4});
    frames(2);
    ASSERT_TRUE(controller->isAttacking);
    const int before = gun->currentAmmo;
    // Steps chain every 22 frames; each clip's event, at 0.3 of its 0.5 s, fires one shot.
    frames(20);
    EXPECT_EQ(gun->currentAmmo, before - 1);
    frames(22);
    EXPECT_EQ(gun->currentAmmo, before - 2);
}

}  // namespace
