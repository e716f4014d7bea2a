// The armed controller on a player rig (ground, camera, player with knife and rifle): melee combos
// timed by the clip lengths of the test controller, walking and running, the blockers, the grounding
// move, weapon switching and the gun's turn toward its target.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runtime/detail/runtime_state.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "game/BombController.h"
#include "player/Attacks.h"
#include "player/CombatController.h"
#include "player/MeleeWeapon.h"
#include "player/ShootingWeapon.h"
#include "player/WeaponHolder.h"
#include "tests/support/attack_step.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Drives the armed controller one frame at a time and reads the result from the animator, the
// knife's collider, the controller's flags and the count of live routines. The configuration made
// here points asset loading at the test data; the fixture passes it to the engine's constructor,
// so it is in place when SetUp opens the rig scene. SetUp then installs three knife steps and runs
// a frame to get the attack list built. A test sets input first and steps afterwards, since a
// press shows its effect in the following frame. Frame counts assume 60 frames a second.
RuntimeConfig rigConfig() {
    RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

using testing_support::attackStep;

class CombatControllerTest : public testing_support::EngineTest {
protected:
    CombatControllerTest() : EngineTest(rigConfig()) {}

    void SetUp() override {
        // The fatal assertions leave SetUp at the first missing piece, and the test body is then
        // skipped, so tests use these references without checking them again.
        ASSERT_TRUE(SceneManager::openScene("combat/player_rig.json").isValid());
        player = GameObject::find("Player");
        ASSERT_TRUE(player);
        controller = player->getComponent<CombatController>();
        animator = player->getComponent<Animator>();
        holder = player->getComponentInChildren<WeaponHolder>();
        knife = GameObject::find("Player/Weapon Holder/Knife");
        rifle = GameObject::find("Player/Weapon Holder/Rifle");
        ASSERT_TRUE(controller && animator && holder && knife && rifle);
        knifeSteps = {attackStep("Knife Attack", 1, weaponType::knif), attackStep("Knife Attack", 2, weaponType::knif),
                      attackStep("Knife Attack", 3, weaponType::knif)};
        controller->combatAttacks = knifeSteps;
        frames(1);  // the attack list is built at the end of the first frame
    }

    InputDriver& in() { return Input::driver(); }
    // Reads 0 when no knife step is playing, otherwise the number of the step, 1 to 3.
    int knifeInteger() { return animator->getInteger("Knife Attack"); }
    bool hitBoxOn() { return knife->getComponent<BoxCollider>()->enabled(); }
    Vector3 position() { return player->transform().position(); }
    // Counts the routines of the whole runtime, weapon switching included, so a limit on attack
    // routines has to leave room for those.
    size_t liveRoutines() { return runtime.state().routines.liveCount(); }

    // Steps until the knife integer first reads `value`; false when it does not within `limit` frames.
    bool until(int value, int limit = 300) {
        // Tests before stepping, so a value that is already there costs no frame; the check after
        // the loop covers the last frame stepped.
        for (int i = 0; i < limit; ++i) {
            if (knifeInteger() == value) return true;
            frames(1);
        }
        return knifeInteger() == value;
    }

    Ref<GameObject> player, knife, rifle;
    Ref<CombatController> controller;
    Ref<Animator> animator;
    Ref<WeaponHolder> holder;
    std::vector<Ref<Attacks>> knifeSteps;
};

TEST_F(CombatControllerTest, HeldFirePlaysTheComboInOrderAndWrapsToTheFirstStep) {
    in().press("Fire1");
    std::vector<int> played;
    // A held combo moves on about every 22 frames, so 130 frames hold the five steps compared
    // below with some to spare.
    for (int i = 0; i < 130; ++i) {
        frames(1);
        const int v = knifeInteger();
        // Keeps changes of step and drops zeros, so a step that lasts many frames is listed once.
        if (v != 0 && (played.empty() || played.back() != v)) played.push_back(v);
        EXPECT_TRUE(controller->isAttacking) << "frame " << i + 1;
    }
    ASSERT_GE(played.size(), 5u);
    EXPECT_EQ(std::vector<int>(played.begin(), played.begin() + 5), (std::vector<int>{1, 2, 3, 1, 2}));
    // The streamed text is evaluated on failure alone, so front() is not called on an empty log.
    EXPECT_TRUE(log.messages().empty()) << log.messages().front().text;
}

TEST_F(CombatControllerTest, HitBoxIsOnBetweenTheStepsDamageFractions) {
    in().press("Fire1");
    frames(1);
    ASSERT_EQ(knifeInteger(), 1);  // the step started in this frame
    std::vector<int> on;
    // 44 frames are two steps of 22. The window of a third step would open at about 44 + 8 = 52,
    // outside the count.
    for (int k = 1; k <= 44; ++k) {
        frames(1);
        if (hitBoxOn()) on.push_back(k);
    }
    // Step 1: frames 8..16 after it started; step 2 starts in frame 22 and repeats the window.
    std::vector<int> expected;
    for (int k = 8; k <= 16; ++k) expected.push_back(k);
    // The first window moved by the 22 frames between step starts: 8 + 22 = 30 and 16 + 22 = 38.
    for (int k = 30; k <= 38; ++k) expected.push_back(k);
    EXPECT_EQ(on, expected);
}

TEST_F(CombatControllerTest, ReleasingFireLetsTheStepEndAndTheNextAttackStartsAtTheFirstStep) {
    in().press("Fire1");
    ASSERT_TRUE(until(2));
    in().release("Fire1");
    int frame = 0;
    // Counts from the frame in which step 2 appeared. With fire held it would chain after about 22
    // frames, so lasting to 25 or more shows that the chain was passed up. The cap of 60 ends the
    // loop if the step does not.
    while (knifeInteger() == 2 && frame < 60) {
        frames(1);
        ++frame;
    }
    EXPECT_EQ(knifeInteger(), 0) << "the second step runs to the end of its clip and does not chain";
    EXPECT_GE(frame, 25);  // the rest of a 0.5 s clip after the 22nd frame
    frames(2);
    EXPECT_FALSE(controller->isAttacking);
    EXPECT_EQ(controller->AttackState, attackingState::Idle);
    EXPECT_FALSE(hitBoxOn());
    in().press("Fire1");
    frames(1);
    // A combo index kept from the last attack would start step 3 here.
    EXPECT_EQ(knifeInteger(), 1);
}

TEST_F(CombatControllerTest, ClipOfLengthZeroPassesEveryFractionInItsFirstFrame) {
    animator->controller = AssetDatabase::load<AnimatorController>("combat/player_controller_zero.json");
    // Held: every step chains in the frame after it started.
    in().press("Fire1");
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        // One sample per frame: a new step in each of four frames, with the fourth wrapping to 1.
        held.push_back(knifeInteger());
    }
    EXPECT_EQ(held, (std::vector<int>{1, 2, 3, 1}));
    in().release("Fire1");
    frames(1);  // the step started before the release sees its clip over and does not chain
    EXPECT_NE(knifeInteger(), 0);
    frames(1);  // it resets ...
    EXPECT_EQ(knifeInteger(), 0);
    EXPECT_TRUE(controller->isAttacking);
    frames(1);  // ... and ends one frame later
    EXPECT_FALSE(controller->isAttacking);
    // Both damage fractions pass in the same frame, so this also checks that the box is not left
    // on.
    EXPECT_FALSE(hitBoxOn());
}

TEST_F(CombatControllerTest, TrailShowsAcrossChainedStepsAndGoesOffAfterTheLast) {
    const Ref<Renderer> trail = knife->getComponent<MeleeWeapon>()->weaponTrail;
    ASSERT_TRUE(trail);
    in().press("Fire1");
    // Reaching step 3 means that two chains have already happened with the trail in use.
    ASSERT_TRUE(until(3));
    EXPECT_TRUE(trail->enabled());
    in().release("Fire1");
    // The trail is checked before each step of the loop, so the last check falls in the last
    // attacking frame; the extra frame after the loop gives it time to go off.
    for (int i = 0; i < 60 && controller->isAttacking; ++i) {
        EXPECT_TRUE(trail->enabled());
        frames(1);
    }
    frames(1);
    EXPECT_FALSE(trail->enabled());
}

TEST_F(CombatControllerTest, WalkingAndRunningCoverTheirSpeedsAndRunningShowsInTheAnimator) {
    struct Case {
        bool run;
        float unitsPerSecond;
    };
    for (const Case c : {Case{false, 3.0f}, Case{true, 9.0f}}) {
        SCOPED_TRACE(c.run ? "running" : "walking");
        frames(5);  // settle on the ground
        in().setAxis("Vertical", 1);
        if (c.run) in().press("Run");
        // The frame that first reads the stick stays out of the measurement. The 60 frames after
        // it make one second, so the distance equals the speed.
        frames(1);
        const Vector3 from = position();
        frames(60);
        const Vector3 moved = position() - from;
        EXPECT_NEAR(moved.z, c.unitsPerSecond, 0.05f);
        EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
        EXPECT_EQ(animator->getBool("Running Combat"), c.run);
        EXPECT_EQ(controller->isInCombat, c.run);
        in().setAxis("Vertical", 0);
        in().release("Run");
        frames(1);
        EXPECT_FALSE(animator->getBool("Running Combat"));
    }
}

TEST_F(CombatControllerTest, StrafingFollowsTheCameraHeadingWhateverTheStick) {
    GameObject::find("Camera")->transform().setEulerAngles({0, 90, 0});
    frames(5);
    in().setAxis("Horizontal", -1);  // left of a camera looking along +x is +z
    frames(1);
    const Vector3 from = position();
    frames(60);
    const Vector3 moved = position() - from;
    EXPECT_NEAR(moved.z, 3.0f, 0.05f);
    EXPECT_NEAR(moved.x, 0.0f, 0.05f);
    // The camera's yaw. A player turned toward its own movement, along +z, would have a yaw of 0.
    EXPECT_QUAT_NEAR(player->transform().rotation(), Quaternion::euler(0, 90, 0), 0.5f);
    EXPECT_FLOAT_EQ(animator->getFloat("X"), -1.0f);
    EXPECT_FLOAT_EQ(animator->getFloat("Horizontal"), -1.0f);
}

TEST_F(CombatControllerTest, CentredStickWritesZerosAndNeitherTurnsNorMoves) {
    player->transform().setEulerAngles({0, 30, 0});
    // Starts from 0.5 so that a zero read later proves a write and not a value left alone.
    for (const char* name : {"X", "Y", "Horizontal", "Vertical"}) animator->setFloat(name, 0.5f);
    in().setAxis("Vertical", 0.0005f);
    frames(1);
    const Vector3 from = position();
    frames(30);
    EXPECT_NEAR(position().x, from.x, 1e-5f);
    EXPECT_NEAR(position().z, from.z, 1e-5f);
    EXPECT_QUAT_NEAR(player->transform().rotation(), Quaternion::euler(0, 30, 0), 0.01f);
    EXPECT_FLOAT_EQ(animator->getFloat("X"), 0.0f);
    // The raw axis value still reaches the animator, although it is too small to turn or move the
    // player.
    EXPECT_FLOAT_EQ(animator->getFloat("Y"), 0.0005f);
    EXPECT_FLOAT_EQ(animator->getFloat("Horizontal"), 0.0f);
}

TEST_F(CombatControllerTest, BlockersFreezeMovementAndParametersAndCutTheAttackShort) {
    BombController& bomb = player->addComponent<BombController>();
    controller->bombController = Ref<BombController>(&bomb);
    struct Case {
        const char* name;
        // Points to the controller's own flag; null selects the throwing flag, which belongs to
        // the bomb component.
        bool CombatController::*flag;
    };
    const Case cases[] = {{"inAction", &CombatController::inAction}, {"isHanging", &CombatController::isHanging},
                          {"throwing", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = [&](bool on) {
            if (c.flag) (*controller).*c.flag = on;
            else bomb.throwing = on;
        };
        // Puts 0.5 into the animator before the block. The stick then goes to 1, so a parameter
        // still at 0.5 was not written while blocked.
        in().setAxis("Vertical", 0.5f);
        frames(1);
        in().press("Fire1");
        frames(1);
        ASSERT_TRUE(controller->isAttacking);
        block(true);
        in().setAxis("Vertical", 1);
        in().release("Fire1");
        const Vector3 from = position();
        frames(1);  // the attack resets in its next frame ...
        EXPECT_EQ(knifeInteger(), 0);
        EXPECT_TRUE(controller->isAttacking);
        frames(1);  // ... and ends one frame later
        EXPECT_FALSE(controller->isAttacking);
        frames(20);
        EXPECT_NEAR(position().z, from.z, 1e-5f);
        EXPECT_FLOAT_EQ(animator->getFloat("Y"), 0.5f);
        EXPECT_FLOAT_EQ(animator->getFloat("Vertical"), 0.5f);
        in().press("Fire1");
        frames(3);
        EXPECT_FALSE(controller->isAttacking) << "no attack starts while blocked";
        // Fire is let go before the block is lifted; held on, it would start an attack in the next
        // frame and carry over into the next case.
        in().release("Fire1");
        block(false);
        frames(1);
    }
}

TEST_F(CombatControllerTest, GroundingMoveGrowsOverGroundAndDoesNothingWithNothingBelow) {
    controller->veloctty = {};
    frames(100);
    // 100 frames at -2 each: the speed keeps growing although the ground holds the player in
    // place.
    EXPECT_FLOAT_EQ(controller->veloctty.y, -200.0f);
    EXPECT_NEAR(position().y, 0.08f + 0.1f, 0.02f) << "the ground stops the move";

    player->transform().setPosition({0, 10, 0});
    // Cleared again, or the -200 from the first part would hide whether anything was added in the
    // air.
    controller->veloctty = {};
    frames(100);
    EXPECT_FLOAT_EQ(controller->veloctty.y, 0.0f);
    EXPECT_VEC3_NEAR(position(), Vector3(0, 10, 0), 1e-5f);
}

TEST_F(CombatControllerTest, TimeScaleZeroStartsNoMeleeAttackAndWalksNowhere) {
    frames(5);
    // Frames still run at scale 0 but no game time passes in them, so both inputs are held for 30
    // frames without effect.
    Time::setTimeScale(0);
    in().press("Fire1");
    in().setAxis("Vertical", 1);
    const Vector3 from = position();
    frames(30);
    EXPECT_FALSE(controller->isAttacking);
    EXPECT_EQ(knifeInteger(), 0);
    EXPECT_VEC3_NEAR(position(), from, 1e-5f);
    Time::setTimeScale(1);
}

TEST_F(CombatControllerTest, ShootSwitchesWeaponsWithWrapAndRebuildsTheAttackListInOrder) {
    const Ref<Attacks> r1 = attackStep("Rifle Attack", 1, weaponType::rifle),
                       r2 = attackStep("Rifle Attack", 2, weaponType::rifle);
    // Knife and rifle steps alternate, so a rebuild has to pick by weapon type and keep the order:
    // places 0, 2 and 4 for the knife, 1 and 3 for the rifle.
    controller->combatAttacks = {knifeSteps[0], r1, knifeSteps[1], r2, knifeSteps[2]};
    frames(1);
    EXPECT_EQ(controller->currentAttacks, knifeSteps);
    EXPECT_TRUE(controller->melee);

    // Two frames let the switch and the list rebuild finish. The release and the two frames after
    // it make the next call a fresh press.
    auto pressShoot = [&] {
        in().press("Shoot");
        frames(2);
        in().release("Shoot");
        frames(2);
    };
    pressShoot();
    EXPECT_EQ(holder->nextWeapon, 1);
    EXPECT_FALSE(knife->activeSelf());
    EXPECT_TRUE(rifle->activeSelf());
    EXPECT_EQ(controller->currentAttacks, (std::vector<Ref<Attacks>>{r1, r2}));
    EXPECT_FALSE(controller->melee);
    EXPECT_TRUE(controller->shooter);
    EXPECT_FALSE(controller->HitBox);

    pressShoot();
    EXPECT_EQ(holder->nextWeapon, 0) << "after the last child comes the first";
    EXPECT_TRUE(knife->activeSelf());
    EXPECT_EQ(controller->currentAttacks, knifeSteps);
}

TEST_F(CombatControllerTest, ShootDuringAnAttackSwitchesNothing) {
    in().press("Fire1");
    frames(3);
    ASSERT_TRUE(controller->isAttacking);
    in().press("Shoot");
    frames(2);
    in().release("Shoot");
    frames(1);
    // The index and the switching flag are both untouched, so the press was dropped before the
    // holder began anything.
    EXPECT_EQ(holder->nextWeapon, 0);
    EXPECT_FALSE(holder->isSwitching);
    EXPECT_TRUE(knife->activeSelf());
}

// A switch accepted just before "Fire1" lets a knife step start while the switch routines empty the
// list under it and rebuild it for the new weapon, a shotgun, which has no steps. The step keeps its
// own asset, the chain finds no step to go on with and ends, and no second attack routine starts
// over the live one.
TEST_F(CombatControllerTest, WeaponSwitchUnderARunningComboNeitherOverrunsTheListNorDoublesTheAttack) {
    rifle->getComponent<ShootingWeapon>()->weaponType = ShootingWeapon::type::Shotgun;
    frames(2);
    ASSERT_EQ(controller->currentAttacks.size(), 3u);
    in().press("Shoot");
    // One frame is enough to accept the switch but not to finish it, which leaves the gap in which
    // fire is pressed.
    frames(1);
    ASSERT_TRUE(holder->isSwitching);
    in().press("Fire1");
    bool attacked = false;
    for (int i = 0; i < 8; ++i) {
        frames(1);
        // Remembered across frames, because the integer may be back at 0 by the end of the loop.
        attacked = attacked || knifeInteger() != 0;
        // One attack routine at most, beside the switch routine started in this frame.
        EXPECT_LE(liveRoutines(), 2u) << "frame " << i;
    }
    EXPECT_TRUE(attacked);
    in().release("Shoot");
    frames(2);
    EXPECT_LE(liveRoutines(), 1u);
    // Fire stays held for two more seconds, so an attack that could start from the empty list
    // would show in the checks below.
    frames(120);
    in().release("Fire1");
    frames(30);
    EXPECT_EQ(liveRoutines(), 0u);
    EXPECT_FALSE(controller->isAttacking);
    EXPECT_EQ(controller->AttackState, attackingState::Idle);
    EXPECT_TRUE(controller->currentAttacks.empty());
    EXPECT_EQ(knifeInteger(), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(CombatControllerTest, GunTurnsTowardItsTargetButKeepsTheRotationForATargetStraightAbove) {
    // Selects the rifle directly on the holder instead of through a Shoot press, so the knife
    // steps still in the current list are cleared by hand.
    holder->nextWeapon = 1;
    holder->selectWeapon();
    controller->combatAttacks = {attackStep("Rifle Attack", 1, weaponType::rifle)};
    controller->currentAttacks.clear();
    // A body on the sight's layer: what the camera has at its centre is the gun's target.
    GameObject& target = GameObject::create("Target");
    target.setLayer(8);
    target.addComponent<CharacterController>();
    const Ref<ShootingWeapon> gun = rifle->getComponent<ShootingWeapon>();
    // Bit 8 alone, to match the target's layer set above; with another layer the gun would not
    // find it.
    gun->EnemyLayer = LayerMask(1 << 8);
    Transform& camera = GameObject::find("Camera")->transform();
    frames(2);
    ASSERT_TRUE(controller->shooter);

    struct Case {
        const char* name;
        Vector3 offset;
        Quaternion expected;
    };
    // Height does not count, only the flat part of the offset: {4, 2, 4} gives a yaw of 45
    // degrees, while {0, 6, 0} leaves no heading and the starting 30 stays.
    const Case cases[] = {{"straight above", {0, 6, 0}, Quaternion::euler(0, 30, 0)},
                          {"ahead and to the right", {4, 2, 4}, Quaternion::euler(0, 45, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform().setEulerAngles({0, 30, 0});
        target.setActive(true);
        target.transform().setPosition(player->transform().position() + c.offset);
        // Aimed after the target is placed, since what lies at the camera's centre becomes the
        // target.
        camera.lookAt(target.transform().position());
        gun->currentAmmo = 3;
        // The gun becomes ready in this frame; the controller's turn is checked one frame later.
        frames(1);
        ASSERT_TRUE(gun->isready);
        frames(1);
        EXPECT_QUAT_NEAR(player->transform().rotation(), c.expected, 0.01f);
        EXPECT_TRUE(controller->isAttacking);
        // Taking the target away lets the gun and the attack come to rest, so the next case does
        // not begin inside this one.
        target.setActive(false);
        frames(3);
        EXPECT_FALSE(gun->isready);
        ASSERT_FALSE(controller->isAttacking);
    }
}

}  // namespace
