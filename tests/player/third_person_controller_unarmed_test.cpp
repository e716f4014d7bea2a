// The unarmed controller on a rig (ground on the Ground layer, a camera, a follow camera, the player
// with one fist hit box): walking and running relative to the camera and the smoothed turn, the jump
// phases, the roll, crouching, the unarmed combo and what blocks it all. The frame time is 1/64 s so
// that clip fractions fall exactly on frames.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/assets.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "player/Attacks.h"
#include "player/ThirdPersonController_UNARMED.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Drives the unarmed controller through simulated input and checks its state, its animator values
// and the player's position after exact numbers of frames. The fixture loads the rig, gives the
// controller three punches and runs one frame so that it has started before a test acts. Tests
// press, tap or release inputs, advance frames and read the results, so the frame counts depend on
// this step time and on the clip lengths: a 0.5 s clip is 32 frames and a 1 s clip is 64. The step
// is a power of two, which a float holds exactly, so clip times add up without rounding.
constexpr float kDt = 1.0f / 64.0f;

RuntimeConfig rigConfig() {
    RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    c.frameTime = kDt;
    return c;
}

// Makes one step of the combo. The index given here is the value the animator's "Punch" integer
// takes while the step plays, which is how the tests tell the steps apart.
Ref<Attacks> punch(int index) {
    Attacks& a = AssetStore::create<Attacks>();
    a.WeaponName = "Punch";
    a.AttackIndex = index;
    // On clips of 0.5 s (32 frames) the window opens in the 8th frame of a step and closes, and the
    // step chains, in the 18th: the first frame past 0.55.
    a.StartEnabelDamage = 0.25f;
    a.EndEnabelDamage = 0.55f;
    a.postImpact = 0.1f;  // not used by this controller
    return Ref<Attacks>(&a);
}

class UnarmedControllerTest : public testing_support::EngineTest {
protected:
    UnarmedControllerTest() : EngineTest(rigConfig()) {}

    // The attacks are put in place before the first frame runs. A failed ASSERT here keeps the
    // test body from running, so the tests can use the references without checking them again.
    void SetUp() override {
        ASSERT_TRUE(SceneManager::openScene("combat/unarmed_rig.json").isValid());
        player = GameObject::find("Player");
        ASSERT_TRUE(player);
        controller = player->getComponent<ThirdPersonController_UNARMED>();
        animator = player->getComponent<Animator>();
        fist = GameObject::find("Player/Fist")->getComponent<BoxCollider>();
        ASSERT_TRUE(controller && animator && fist);
        controller->attackingParameters.combatAttacks = {punch(1), punch(2), punch(3)};
        frames(1);
    }

    InputDriver& in() { return Input::driver(); }
    Vector3 position() const { return player->transform().position(); }
    float yaw() const { return player->transform().eulerAngles().y; }
    JumpingState jumpState() const { return controller->JumpingParameters.jumpingState; }
    int punchInteger() { return animator->getInteger("Punch"); }
    // The stick pointing `degrees` right of the camera's forward.
    void stickAt(float degrees) {
        // Sine and cosine keep the stick at full length in all directions: 0 degrees gives (0, 1),
        // straight ahead, and 90 gives (1, 0), to the right.
        in().setAxis("Horizontal", std::sin(degrees * mathf::Deg2Rad));
        in().setAxis("Vertical", std::cos(degrees * mathf::Deg2Rad));
    }
    void centreStick() {
        in().setAxis("Horizontal", 0);
        in().setAxis("Vertical", 0);
    }

    Ref<GameObject> player;
    Ref<ThirdPersonController_UNARMED> controller;
    Ref<Animator> animator;
    Ref<BoxCollider> fist;
};

TEST_F(UnarmedControllerTest, WalkingRunningAndCrouchedRunningCoverTheirSpeeds) {
    struct Case {
        const char* name;
        bool run, crouched;
        float unitsPerSecond;
    };
    // Crouching cancels the run: the speed is 2 and not 6.5 although Run is held.
    const Case cases[] = {{"walk", false, false, 2.0f}, {"run", true, false, 6.5f}, {"crouched run", true, true, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.crouched) {
            // C is tapped and a frame run before the stick is pushed and the start point taken, so
            // the extra step on entering a crouch is not measured.
            in().tap(KeyCode::C);
            frames(1);
            ASSERT_TRUE(controller->isCrouching);
        }
        in().setAxis("Vertical", 1);
        if (c.run) in().press("Run");
        frames(1);
        const Vector3 from = position();
        // 64 frames are exactly one second, so the distance covered equals the speed.
        frames(64);
        const Vector3 moved = position() - from;
        EXPECT_NEAR(moved.z, c.unitsPerSecond, 0.02f);
        EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
        EXPECT_NEAR(animator->getFloat("Movement"), c.run && !c.crouched ? 2.0f : 1.0f, 0.05f);
        in().release("Run");
        centreStick();
        if (c.crouched) in().tap(KeyCode::C);
        frames(1);
        EXPECT_FALSE(controller->isCrouching);
    }
}

TEST_F(UnarmedControllerTest, StickBelowTheDeadZoneNeitherTurnsNorMovesAndMovementEasesToZero) {
    stickAt(90);
    frames(30);
    ASSERT_GT(animator->getFloat("Movement"), 0.9f);
    // A deflection of 0.005 is too small to move or turn the player, yet Direction still reports
    // it unchanged.
    in().setAxis("Horizontal", 0.005f);
    in().setAxis("Vertical", 0);
    // One frame with the new input passes before the start point and yaw are recorded, so the last
    // walking step is not counted.
    frames(1);
    const Vector3 from = position();
    const float turnedTo = yaw();
    frames(30);
    EXPECT_VEC3_NEAR(position(), from, 1e-5f);
    EXPECT_FLOAT_EQ(yaw(), turnedTo);
    EXPECT_LT(animator->getFloat("Movement"), 0.02f);
    EXPECT_VEC3_NEAR(controller->Direction, Vector3(0.005f, 0, 0), 1e-6f);
}

TEST_F(UnarmedControllerTest, TurnTakesTheShortWayAndTravelFollowsTheHeadingAtOnce) {
    struct Case {
        float cameraYaw, startYaw, stick, heading;  // stick: degrees right of the camera's forward
    };
    // The heading is the camera's yaw plus the stick's angle: -45 + 180 = 135, and 0 - 170 is the
    // same as 190. The first two cases cross 180 degrees in either direction over a short arc of
    // 20.
    const Case cases[] = {{0, 170, -170, 190}, {0, 190, 170, 170}, {90, 0, 0, 90}, {-45, 0, 180, 135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.startYaw << " to " << c.heading);
        GameObject::find("Camera")->transform().setEulerAngles({0, c.cameraYaw, 0});
        player->transform().setEulerAngles({0, c.startYaw, 0});
        controller->turnDampping = 0;
        const float arc = std::fabs(mathf::deltaAngle(c.startYaw, c.heading));
        stickAt(c.stick);
        const Vector3 from = position();
        frames(1);
        Vector3 step = position() - from;
        step.y = 0;  // the first move also lifts the capsule to its skin width above the ground
        const Vector3 heading = Quaternion::euler(0, c.heading, 0) * Vector3::forward();
        EXPECT_VEC3_NEAR(step.normalized(), heading, 1e-3f) << "the body still faces its old way";
        // One frame of walking covers 2 / 64 = 0.03125 units at once, in the direction of the
        // target heading and not of the body's current yaw.
        EXPECT_NEAR(step.magnitude(), 2.0f * kDt, 1e-4f);
        for (int i = 0; i < 128; ++i) {
            // The distances from the start and to the goal add up to the arc only while the yaw
            // lies between them. Turning from 170 to 190 the long way, a yaw of 160 would give 10
            // + 30 = 40 instead of 20.
            const float onArc = std::fabs(mathf::deltaAngle(c.startYaw, yaw())) + std::fabs(mathf::deltaAngle(yaw(), c.heading));
            ASSERT_NEAR(onArc, arc, 0.01f) << "frame " << i;
            frames(1);
        }
        EXPECT_NEAR(mathf::deltaAngle(yaw(), c.heading), 0.0f, 0.1f);
        centreStick();
        frames(1);
    }
}

TEST_F(UnarmedControllerTest, JumpPhasesFollowTheClipAndEndInNone) {
    struct Case {
        float start, end;
        int inTheAir, landing, none;  // frames after the jump began; landing -1 when it passes at once
    };
    // With a 1 s clip a frame n has played n/64 of it. 0.8 falls between frames, so the jump lands and
    // is done in the same frame; 0.5 falls on one, so it lands there and is done the frame after.
    // A landing that never comes leaves the jump in the air until it ends (1 s and three frames).
    const Case cases[] = {{0.1f, 0.8f, 7, -1, 52}, {0.125f, 0.5f, 8, 32, 33}, {0.1f, 1.5f, 7, -1, 67}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " .. " << c.end);
        controller->JumpingParameters.StartJumpingTime = c.start;
        controller->JumpingParameters.EndJumpingTime = c.end;
        in().tap("Jump");
        frames(1);
        ASSERT_EQ(jumpState(), JumpingState::Jump);
        ASSERT_TRUE(controller->isJumpping);
        std::vector<std::string> changes;
        JumpingState last = JumpingState::Jump;
        int released = 0, cleared = 0;
        for (int n = 1; n <= 80; ++n) {
            frames(1);
            // Records the frame and the state's number whenever the state differs from the frame
            // before. A phase entered and left within one frame is not seen, which is why the
            // first case expects no landing.
            if (jumpState() != last) changes.push_back(std::to_string(n) + " " + std::to_string(static_cast<int>(jumpState())));
            last = jumpState();
            if (!released && !animator->getBool("isJumpping")) released = n;
            if (!cleared && !controller->isJumpping) cleared = n;
        }
        std::vector<std::string> expected = {std::to_string(c.inTheAir) + " 2"};
        if (c.landing > 0) expected.push_back(std::to_string(c.landing) + " 4");
        expected.push_back(std::to_string(c.none) + " 0");
        EXPECT_EQ(changes, expected);
        // The animator's flag and the controller's flag follow the clip's length and not the phase
        // fractions, so these two frames are the same for all the cases. The 80 frames of the loop
        // therefore also finish the jump before the next case taps again.
        EXPECT_EQ(released, 66);
        EXPECT_EQ(cleared, 67) << "isJumpping lasts one frame past the clip";
    }
}

TEST_F(UnarmedControllerTest, JumpWithAClipOfLengthZeroPassesEveryPhaseAtOnce) {
    // With no length there is no playing time to wait for. The phases must still end, in the first
    // frame after the jump began; the animator's flag drops one frame later and isJumpping one
    // after that.
    animator->controller = AssetDatabase::load<AnimatorController>("combat/unarmed_controller_zero.json");
    in().tap("Jump");
    frames(1);
    ASSERT_EQ(jumpState(), JumpingState::Jump);
    frames(1);
    EXPECT_EQ(jumpState(), JumpingState::None);
    EXPECT_TRUE(animator->getBool("isJumpping"));
    frames(1);
    EXPECT_FALSE(animator->getBool("isJumpping"));
    EXPECT_TRUE(controller->isJumpping);
    frames(1);
    EXPECT_FALSE(controller->isJumpping);
}

TEST_F(UnarmedControllerTest, NoJumpOffTheGroundOrDuringARoll) {
    // The rig's ground is on layer 9, so with a mask for layer 10 the controller finds no ground
    // under its feet.
    controller->JumpingParameters.Ground = LayerMask(1 << 10);
    in().tap("Jump");
    frames(2);
    EXPECT_FALSE(controller->isGrounded);
    EXPECT_FALSE(controller->isJumpping);

    controller->JumpingParameters.Ground = LayerMask(1 << 9);
    frames(1);
    EXPECT_TRUE(controller->isGrounded);
    in().tap("Roll");
    frames(1);
    ASSERT_TRUE(controller->isRolling);
    // The roll lasts 33 frames, so this tap and the two frames after it fall well inside it.
    in().tap("Jump");
    frames(2);
    EXPECT_FALSE(controller->isJumpping);
    EXPECT_EQ(jumpState(), JumpingState::None);
}

TEST_F(UnarmedControllerTest, RollLastsItsClipAndHoldsWalkingStill) {
    in().setAxis("Vertical", 1);
    frames(10);
    in().tap("Roll");
    in().press("Run");
    frames(1);
    ASSERT_TRUE(controller->isRolling);
    EXPECT_TRUE(animator->getBool("isRolling"));
    const Vector3 from = position();
    int rolled = 0;
    // The limit of 100 makes a roll that never ends fail the count below instead of hanging the
    // test.
    while (controller->isRolling && rolled < 100) {
        frames(1);
        ++rolled;
    }
    EXPECT_EQ(rolled, 33) << "one frame, then the 0.5 s roll clip";
    EXPECT_FALSE(animator->getBool("isRolling"));
    // The stick and Run are held all the time. The tolerance leaves room for one walking step of
    // 0.03125, for the frame in which the roll ends.
    EXPECT_NEAR(position().z, from.z, 2.0f * kDt + 1e-4f) << "no walking or running while rolling";
    EXPECT_LT(animator->getFloat("Movement"), 0.05f);
}

TEST_F(UnarmedControllerTest, HeldFireChainsTheComboAsEachDamageWindowClosesAndWraps) {
    in().press("Fire1");
    frames(1);
    ASSERT_EQ(punchInteger(), 1);
    ASSERT_TRUE(controller->isUnarmedAttacking);
    std::vector<int> chains, hitBoxOn;
    int step = 1;
    // k counts frames after the one in which the attack began. The window closes at 0.55 of 32
    // frames, 17.6, so a step chains in frame 18, and the next ones follow 18 frames apart.
    for (int k = 1; k <= 60; ++k) {
        frames(1);
        if (punchInteger() != step) {
            chains.push_back(k);
            step = punchInteger();
        }
        if (fist->enabled()) hitBoxOn.push_back(k);
        EXPECT_TRUE(controller->isUnarmedAttacking);
    }
    EXPECT_EQ(chains, (std::vector<int>{18, 36, 54}));
    EXPECT_EQ(step, 1) << "after the third step, the first";
    std::vector<int> expected;
    // The hit box is on for ten frames of each step: 8 to 17, 26 to 35 and 44 to 53.
    for (int s = 0; s < 3; ++s)
        for (int k = 8; k <= 17; ++k) expected.push_back(18 * s + k);
    EXPECT_EQ(hitBoxOn, expected);
    // nextAttack counts from 0 while the punches' own indices start at 1, so 0 goes with the first
    // punch now playing.
    EXPECT_EQ(controller->nextAttack, 0);
}

TEST_F(UnarmedControllerTest, ReleasedFireLetsTheStepRunOutAndTheNextAttackStartsAtTheFirstStep) {
    in().press("Fire1");
    frames(1);
    in().release("Fire1");  // the smoothed axis is back at 0 long before the window closes
    int k = 0;
    while (punchInteger() == 1 && k < 60) {
        frames(1);
        ++k;
    }
    // The 32 frames of the clip and two more; isUnarmedAttacking then stays set for one further
    // frame.
    EXPECT_EQ(k, 34) << "the clip runs out, then the step resets";
    EXPECT_TRUE(controller->isUnarmedAttacking);
    frames(1);
    EXPECT_FALSE(controller->isUnarmedAttacking);
    EXPECT_EQ(controller->attackingParameters.attackState, attackState::Idle);
    EXPECT_FALSE(fist->enabled());

    controller->nextAttack = 2;  // as a chain would leave it, were it cut short
    // Empties the third entry, so that nextAttack points at a step that cannot be played. The
    // attack must then not start at all, rather than stop halfway.
    controller->attackingParameters.combatAttacks[2] = {};
    in().press("Fire1");
    frames(1);
    EXPECT_FALSE(controller->isUnarmedAttacking) << "no playable step, no attack";
    // Fire1 is still held, so pointing back at a playable step is enough for an attack to begin in
    // the next frame.
    controller->nextAttack = 0;
    frames(1);
    EXPECT_EQ(punchInteger(), 1);
}

TEST_F(UnarmedControllerTest, CrouchTogglesOnCStepsOnceAtCrouchSpeedAndBlocksRollJumpAndAttack) {
    const int layer = animator->getLayerIndex("Crouching");
    in().setAxis("Vertical", 1);
    frames(1);
    Vector3 from = position();
    in().tap(KeyCode::C);
    frames(1);
    ASSERT_TRUE(controller->isCrouching);
    EXPECT_TRUE(animator->getBool("isCrouching"));
    EXPECT_FLOAT_EQ(animator->getLayerWeight(layer), 1.0f);
    // In the frame that enters the crouch, walking and the crouch each move the player by 2 / 64,
    // together 0.0625 units. The following frame is back to 0.03125.
    EXPECT_NEAR(position().z - from.z, (2.0f + 2.0f) * kDt, 1e-4f) << "walking and the crouch step";
    from = position();
    frames(1);
    EXPECT_NEAR(position().z - from.z, 2.0f * kDt, 1e-4f) << "then walking only";

    in().tap("Roll");
    in().tap("Jump");
    in().press("Fire1");
    frames(2);
    EXPECT_FALSE(controller->isRolling);
    EXPECT_FALSE(controller->isJumpping);
    EXPECT_FALSE(controller->isUnarmedAttacking);
    // Released before the crouch ends, so that the held button does not start an attack once
    // attacks are allowed again.
    in().release("Fire1");

    in().tap(KeyCode::C);
    frames(1);
    EXPECT_FALSE(controller->isCrouching);
    EXPECT_FALSE(animator->getBool("isCrouching"));
    EXPECT_FLOAT_EQ(animator->getLayerWeight(layer), 0.0f);
}

TEST_F(UnarmedControllerTest, AimingOrCombatBlockWalkingRunningRollingAndAttacks) {
    struct Case {
        const char* name;
        // A pointer to the member lets one loop body set and clear either flag.
        bool ThirdPersonController_UNARMED::*flag;
        bool jumps;
    };
    // The two flags differ in one point: aiming also blocks the jump, while combat lets it
    // through.
    const Case cases[] = {{"isAiming", &ThirdPersonController_UNARMED::isAiming, false},
                          {"isInCombat", &ThirdPersonController_UNARMED::isInCombat, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (*controller).*c.flag = true;
        in().setAxis("Vertical", 1);
        in().press("Run");
        in().press("Fire1");
        in().tap("Roll");
        const Vector3 from = position();
        frames(10);
        EXPECT_VEC3_NEAR(position(), from, 1e-5f);
        EXPECT_FALSE(controller->isRolling);
        EXPECT_FALSE(controller->isUnarmedAttacking);
        // The jump is tried only after the standstill has been measured, since in the second case
        // it does start.
        in().tap("Jump");
        frames(1);
        EXPECT_EQ(controller->isJumpping, c.jumps);
        in().release("Run");
        in().release("Fire1");
        centreStick();
        (*controller).*c.flag = false;
        // Long enough for a jump that did start to finish, as it is over 67 frames after it began,
        // so the next case starts from rest.
        frames(80);
        ASSERT_FALSE(controller->isJumpping);
    }
}

TEST_F(UnarmedControllerTest, FollowCameraFramesAtCameraDistanceFromTheStartAndAfterEachAttack) {
    const Ref<FollowCamera> follow = GameObject::find("Follow Camera")->getComponent<FollowCamera>();
    EXPECT_EQ(controller->transposer, follow);
    EXPECT_FLOAT_EQ(follow->cameraDistance, 3.0f);
    EXPECT_FALSE(fist->enabled()) << "hit boxes start switched off";
    in().press("Fire1");
    frames(1);
    in().release("Fire1");
    ASSERT_TRUE(controller->isUnarmedAttacking);
    // A value unlike the controller's 3 shows that the distance is written again when the attack
    // ends, and not merely left as it was at the start.
    follow->cameraDistance = 8;
    while (controller->isUnarmedAttacking) frames(1);
    EXPECT_FLOAT_EQ(follow->cameraDistance, 3.0f);
}

}  // namespace
