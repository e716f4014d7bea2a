// The animator: parameters, transitions timed across frames, root motion, target matching, the
// inverse-kinematics pass and animation events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/script_behaviour.h"
#include "engine/scene/asset_database.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Records what the animator hands to the scripts of its object.
class AnimProbe : public ScriptBehaviour {
    ENGINE_CLASS(AnimProbe, ScriptBehaviour)
public:
    // Counters and a list rather than flags, so an event that fires twice for one crossing is
    // noticed.
    int hitBoxOn = 0, hitBoxOff = 0;
    std::vector<int> hits;
    void enableHitBox() { ++hitBoxOn; }
    void denableHitBox() { ++hitBoxOff; }
    void Hit(int amount) { hits.push_back(amount); }
    // These names are what animation events look up on the object's scripts. An event whose name
    // no script offers is logged, as the Swing test shows.
    ENGINE_METHODS(enableHitBox, denableHitBox, Hit)

    // The animation-timed step of the game's routines: set a parameter, wait one frame, read the next
    // state of a layer.
    AnimatorStateInfo seen;
    // Zero means that nothing is waiting; any other value is the attack number to start.
    int startAttack = 0;  // started from update, as the game's scripts do
    void update() override {
        if (startAttack) startRoutine(attack(getComponent<Animator>(), startAttack, 1));
        // Cleared at once, so a request starts one routine instead of a new one each frame.
        startAttack = 0;
    }
    // The animator is taken by value because a coroutine keeps its own copy of such a parameter
    // across the wait; a reference could outlive what it refers to.
    Routine attack(Ref<Animator> animator, int index, int layer) {
        animator->setInteger("attack", index);
        // The parameter takes effect in the animation pass, after the scripts' update. Without
        // this wait the next state would still be empty.
        co_await Wait::frame();
        seen = animator->getNextAnimatorStateInfo(layer);
    }

    std::vector<int> ikLayers;
    Vector3 handTarget{1, 2, 3};
    // Sets goals for the left hand alone, which leaves the right hand at its defaults for the test
    // to compare with.
    void onAnimatorIK(int layer) override {
        ikLayers.push_back(layer);
        auto a = getComponent<Animator>();
        a->setIKPosition(AvatarIKGoal::LeftHand, handTarget);
        a->setIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        a->setIKRotationWeight(AvatarIKGoal::LeftHand, 0.5f);
        a->setLookAtWeight(0.25f);
    }
};

// Takes over root motion, as the main zombie does with its navigation agent.
class RootMotionHandler : public ScriptBehaviour {
    ENGINE_CLASS(RootMotionHandler, ScriptBehaviour)
public:
    Vector3 received;
    int calls = 0;
    // Having this callback makes the animator hand over the motion instead of moving the object
    // itself. Summing the deltas gives the distance the object would have travelled.
    void onAnimatorMove() override {
        ++calls;
        received += getComponent<Animator>()->deltaPosition();
    }
};

// Builds animators that run on the same test controller. The tests step the runtime by whole
// frames and turn clip lengths in seconds into frame counts with dt().
class AnimatorTest : public testing_support::EngineTest {
protected:
    Ref<AnimatorController> combat() {
        return AssetDatabase::load<AnimatorController>(std::string(GAME_TESTDATA_DIR) + "/animation/combat.json");
    }
    Animator& makeAnimator(const char* name = "hero") {
        auto& go = GameObject::create(name);
        auto& a = go.addComponent<Animator>();
        // Each animator still needs its controller after being added; the bare one in the bad-call
        // test shows what happens without it.
        a.controller = combat();
        return a;
    }
    float dt() const { return runtime.config().frameTime; }
};

TEST_F(AnimatorTest, ParameterSetInOneFrameShowsAsTransitionNextFrameWithTheTargetLength) {
    Animator& a = makeAnimator();
    auto& probe = a.gameObject().addComponent<AnimProbe>();
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(1).isName("Empty"));
    const AnimatorStateInfo none = a.getNextAnimatorStateInfo(1);
    // Outside a transition there is no next state, and the query answers with zero length and an
    // empty name instead of an error.
    EXPECT_EQ(none.length, 0.0f);
    EXPECT_TRUE(none.name.empty());
    EXPECT_FALSE(a.isInTransition(1));

    probe.startAttack = 1;
    // In the first frame the routine sets the parameter and the animation pass starts the
    // transition. In the second frame the routine resumes and reads the next state.
    frames(2);
    EXPECT_TRUE(probe.seen.isName("Attack1"));
    EXPECT_FLOAT_EQ(probe.seen.length, 0.9f);
    EXPECT_TRUE(a.isInTransition(1));

    // A state's length is the time one pass takes at its speed.
    a.setInteger("attack", 0);
    // Leaves time for the 0.9 s attack, 54 frames, to finish and for the layer to return before
    // the second attack is requested.
    frames(80);
    probe.startAttack = 2;
    frames(2);
    EXPECT_TRUE(probe.seen.isName("Attack2"));
    EXPECT_FLOAT_EQ(probe.seen.length, 0.6f);
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
    Animator& a = makeAnimator();
    frames(1);
    a.setTrigger("Die");
    frames(1);
    EXPECT_TRUE(a.getNextAnimatorStateInfo(0).isName("Die"));
    EXPECT_FLOAT_EQ(a.getNextAnimatorStateInfo(0).length, 2.0f);
    // Die returns to Idle when its clip ends; the consumed trigger does not send it back.
    frames(static_cast<int>(2.5f / dt()));
    // The 2.5 s cover the 2 s clip and the blends around it. A trigger still set at this point
    // would have started Die again from Idle.
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Idle"));
    EXPECT_FALSE(a.isInTransition(0));
}

TEST_F(AnimatorTest, ZeroDurationTransitionIsVisibleForOneFrameThenCompletes) {
    Animator& a = makeAnimator();
    frames(1);
    a.setBool("isRolling", true);
    // Even with no duration, the transition spends this frame as the next state, so scripts that
    // poll the next state can see it. The following frame makes it the current one.
    frames(1);
    EXPECT_TRUE(a.getNextAnimatorStateInfo(0).isName("Roll"));
    frames(1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Roll"));
    EXPECT_FALSE(a.isInTransition(0));
    // Exit time 1: back to Idle once the 0.8 s clip has played.
    a.setBool("isRolling", false);
    // Clearing the parameter does not cut the roll short: at about 0.7 s of 0.8 s it is still
    // playing. The 0.2 s added below take it past the end.
    frames(static_cast<int>(0.7f / dt()));
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Roll"));
    frames(static_cast<int>(0.2f / dt()));
    // Either answer is right, because the blend back to Idle may still be running at this point.
    EXPECT_TRUE(a.isInTransition(0) || a.getCurrentAnimatorStateInfo(0).isName("Idle"));
}

TEST_F(AnimatorTest, DampedFloatConvergesWithoutOvershoot) {
    Animator& a = makeAnimator();
    float previous = 0;
    for (int i = 0; i < 120; ++i) {
        // No frame is run in this loop. The damping advances by the time step passed in, so the
        // value moves with each call and not with the animation pass.
        a.setFloat("Movement", 2.0f, 0.1f, dt());
        const float v = a.getFloat("Movement");
        EXPECT_GE(v, previous);
        EXPECT_LE(v, 2.0f);
        previous = v;
    }
    EXPECT_NEAR(a.getFloat("Movement"), 2.0f, 1e-3f);
    // Without damping arguments the value is set at once, also downward.
    a.setFloat("Movement", 0.25f);
    EXPECT_EQ(a.getFloat("Movement"), 0.25f);
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeLastsItsDurationAndTimeScaleZeroStopsIt) {
    Animator& a = makeAnimator();
    frames(1);
    a.crossFadeInFixedTime("Vault", 0.2f);
    EXPECT_FALSE(a.isInTransition(0));  // applied by the next animation pass
    frames(1);
    EXPECT_TRUE(a.isInTransition(0));
    EXPECT_TRUE(a.getNextAnimatorStateInfo(0).isName("Vault"));

    Time::setTimeScale(0);
    const float before = a.getNextAnimatorStateInfo(0).normalizedTime;
    // Set while time stands still, to show that no transition starts on the other layer either.
    a.setInteger("attack", 1);
    frames(30);
    EXPECT_EQ(a.getNextAnimatorStateInfo(0).normalizedTime, before);
    EXPECT_FALSE(a.isInTransition(1));

    Time::setTimeScale(1);
    // The 12 frames of the 0.2 s blend, and one more to complete it.
    frames(static_cast<int>(0.2f / dt()) + 1);
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("Vault"));
    EXPECT_FALSE(a.isInTransition(0));
    // The incoming state already plays during the blend, so its time continues from there instead
    // of restarting at zero when the blend ends.
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.2f + dt(), 1e-3f);

    a.speed = 2;
    const float t0 = a.getCurrentAnimatorStateInfo(0).normalizedTime;
    frames(6);
    // At speed 2, six frames advance the state by twelve frame times.
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime - t0, 12 * dt(), 1e-4f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectUnlessAScriptHandlesIt) {
    Animator& walker = makeAnimator("walker");
    // Root motion is given in the character's own directions, so a turned object shows whether it
    // is rotated into world space.
    walker.transform().setRotation(Quaternion::euler(0, 90, 0));  // facing +X
    walker.setFloat("Movement", 1);
    frames(1);
    frames(60);  // the 0.1 s blend, then 2 units per second along the character's forward
    const Vector3 p = walker.transform().position();
    // During the 0.1 s blend the speed rises from 0 to 2 and averages 1, which costs 0.1 units of
    // the 2 that a full second would give.
    EXPECT_NEAR(p.x, 2.0f - 0.1f, 0.05f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // This is the movement of the last frame alone, in world space: one frame at 2 units per
    // second along +X.
    EXPECT_VEC3_NEAR(walker.deltaPosition(), Vector3(2 * dt(), 0, 0), 1e-5f);

    Animator& handled = makeAnimator("zombie");
    auto& handler = handled.gameObject().addComponent<RootMotionHandler>();
    handled.setFloat("Movement", 1);
    frames(61);
    EXPECT_VEC3_NEAR(handled.transform().position(), Vector3::zero(), 1e-6f);
    // One call per frame, including the first one, with the object itself left at the origin
    // above.
    EXPECT_EQ(handler.calls, 61);
    EXPECT_NEAR(handler.received.z, 2.0f - 0.1f, 0.05f);

    Animator& turner = makeAnimator("turner");
    turner.crossFadeInFixedTime("Turn", 0);
    frames(2 + 60);
    // Of the 62 frames, 61 turn the object at 90 degrees per second, which makes 91.5 degrees.
    EXPECT_NEAR(turner.transform().eulerAngles().y, 90.0f + 90.0f * dt(), 0.01f);
}

TEST_F(AnimatorTest, RootMotionMovesACharacterThroughItsController) {
    auto& wall = GameObject::create("wall");
    wall.transform().setPosition({0, 1, 3});
    wall.addComponent<BoxCollider>().setSize({10, 4, 1});
    Animator& a = makeAnimator();
    auto& controller = a.gameObject().addComponent<CharacterController>();
    controller.setCenter({0, 1, 0});
    a.transform().setPosition({0, 0.05f, 0});
    a.setFloat("Movement", 1);
    frames(180);  // 3 s at 2 units per second would end at z = 6 without the wall
    // The wall is 1 thick and centred at z = 3, so its near face lies at 2.5. The controller's
    // centre has to stop one radius before that.
    const float stop = 3.0f - 0.5f - controller.radius();
    EXPECT_LT(a.transform().position().z, stop);
    // A small gap before the wall is allowed, but the character must have walked up to it and not
    // stopped far short.
    EXPECT_GT(a.transform().position().z, stop - 0.2f);
    EXPECT_TRUE(any(controller.collisionFlags() & CollisionFlags::Sides));

    // Switched off, the controller no longer stands in the way.
    controller.setEnabled(false);
    frames(60);
    // The far face of the wall is at 3.5, so getting past it means that the motion now moves the
    // object directly, without collision.
    EXPECT_GT(a.transform().position().z, 3.5f);
}

TEST_F(AnimatorTest, TargetMatchLandsTheBodyPartByTheTargetTime) {
    Animator& a = makeAnimator();
    frames(1);
    a.crossFadeInFixedTime("Vault", 0.1f);
    frames(1);
    // Full weight on all three position axes and none on rotation, so the match moves the object
    // without turning it.
    const MatchTargetWeightMask all{{1, 1, 1}, 0};
    a.matchTarget({0, 1, 3}, Quaternion::identity(), AvatarTarget::Root, all, 0.2f, 0.6f);
    EXPECT_FALSE(a.isMatchingTarget());  // ignored while the cross-fade runs
    // Lets the 0.1 s blend run out, as a match is accepted only outside a transition.
    frames(static_cast<int>(0.1f / dt()) + 1);
    ASSERT_FALSE(a.isInTransition(0));

    const Vector3 hand{2, 1.5f, 4};
    a.matchTarget(hand, Quaternion::identity(), AvatarTarget::LeftHand, all, 0.2f, 0.6f);
    EXPECT_TRUE(a.isMatchingTarget());
    int frame = 0;
    // The match stays active until the state's normalized time reaches the target time of 0.6. The
    // frame limit keeps a stuck state from looping forever.
    while (a.getCurrentAnimatorStateInfo(0).normalizedTime < 0.6f && frame++ < 100) {
        EXPECT_TRUE(a.isMatchingTarget());
        frames(1);
    }
    EXPECT_FALSE(a.isMatchingTarget());
    EXPECT_VEC3_NEAR(a.bodyPartPosition(AvatarTarget::LeftHand), hand, 1e-4f);
    // With no rotation, the root ends at the target minus the left hand's offset of (-0.4, 1.2,
    // 0.1): (2.4, 0.3, 3.9).
    EXPECT_VEC3_NEAR(a.transform().position(), hand - Vector3(-0.4f, 1.2f, 0.1f), 1e-4f);

    // Height only, with the root, and a rotation weight turning the body.
    a.crossFadeInFixedTime("Vault", 0);
    frames(2);
    a.matchTarget({9, 5, 9}, Quaternion::euler(0, 90, 0), AvatarTarget::Root, {{0, 1, 0}, 1}, 0.0f, 0.5f);
    const Vector3 start = a.transform().position();
    frames(static_cast<int>(0.5f / dt()) + 1);
    // Weight on the y axis alone takes the height to 5, while x and z stay where they were
    // although the target asks for 9.
    EXPECT_VEC3_NEAR(a.transform().position(), Vector3(start.x, 5, start.z), 1e-4f);
    EXPECT_QUAT_NEAR(a.transform().rotation(), Quaternion::euler(0, 90, 0), 0.1f);
}

TEST_F(AnimatorTest, AnimationEventCallsTheNamedOperationOncePerCrossing) {
    Animator& a = makeAnimator();
    auto& probe = a.gameObject().addComponent<AnimProbe>();
    a.crossFadeInFixedTime("Swing", 0, 1);
    frames(2);
    // Drops earlier messages so that the count below covers just the time span that follows.
    log.clear();
    frames(static_cast<int>(2.25f / dt()));  // crosses 0.5 twice and 0.75 twice
    EXPECT_EQ(probe.hits, (std::vector<int>{7, 7}));
    // This event is crossed twice as well, but the missing operation is reported once.
    EXPECT_EQ(log.count("NoSuchOperation"), 1);

    // Events of a layer with weight 0 do not fire.
    a.setLayerWeight(1, 0);
    frames(60);
    // The 60 frames would have crossed the Hit event again, so an unchanged count shows that the
    // weight of 0 held it back.
    EXPECT_EQ(probe.hits.size(), 2u);

    a.setLayerWeight(1, 1);
    a.setInteger("attack", 1);
    frames(2);
    // Reset after the attack has begun, so that it does not start again when it ends; the counts
    // of one below depend on that.
    a.setInteger("attack", 0);
    frames(static_cast<int>(1.0f / dt()));
    EXPECT_EQ(probe.hitBoxOn, 1);
    EXPECT_EQ(probe.hitBoxOff, 1);
}

TEST_F(AnimatorTest, InverseKinematicsPassRecordsTheGoalsForTheFrame) {
    Animator& a = makeAnimator();
    auto& probe = a.gameObject().addComponent<AnimProbe>();
    frames(3);
    // One entry per frame over three frames, each with layer index 1.
    EXPECT_EQ(probe.ikLayers, (std::vector<int>{1, 1, 1}));  // only the layer with its IK pass on
    const IKFrame& ik = a.ikFrame();
    // The record carries the number of the frame it was made in, so a reader can tell fresh goals
    // from old ones.
    EXPECT_EQ(ik.frame, Time::frameCount());
    EXPECT_VEC3_NEAR(ik.goal(AvatarIKGoal::LeftHand).position, probe.handTarget, 0);
    EXPECT_EQ(ik.goal(AvatarIKGoal::LeftHand).positionWeight, 1.0f);
    EXPECT_EQ(ik.goal(AvatarIKGoal::LeftHand).rotationWeight, 0.5f);
    EXPECT_EQ(ik.goal(AvatarIKGoal::RightHand).positionWeight, 0.0f);
    // A goal that no script set has no weight, but its position still reads as the hand's own
    // place and not as zero.
    EXPECT_VEC3_NEAR(ik.goal(AvatarIKGoal::RightHand).position, Vector3(0.4f, 1.2f, 0.1f), 1e-6f);
    EXPECT_EQ(ik.lookAtWeight, 0.25f);
}

TEST_F(AnimatorTest, LayersByNameAndWeights) {
    Animator& a = makeAnimator();
    EXPECT_EQ(a.layerCount(), 3);
    EXPECT_EQ(a.getLayerIndex("Combat System"), 1);
    EXPECT_EQ(a.getLayerIndex("Get Hit"), 2);
    EXPECT_EQ(a.getLayerWeight(2), 0.0f);
    a.setLayerWeight(a.getLayerIndex("Get Hit"), 1);
    EXPECT_EQ(a.getLayerWeight(2), 1.0f);
    a.setLayerWeight(2, 3);
    // Weights are clamped to the range up to 1, so 3 is stored as 1.
    EXPECT_EQ(a.getLayerWeight(2), 1.0f);
    EXPECT_EQ(a.getLayerName(1), "Combat System");

    // Without a layer, a cross-fade goes to the first layer that has the state.
    a.crossFadeInFixedTime("Empty", 0.1f);
    frames(1);
    EXPECT_TRUE(a.isInTransition(1));
    // The search stops at the first match, so layer 1 takes the cross-fade and layer 2 stays as it
    // is.
    EXPECT_FALSE(a.isInTransition(2));
}

TEST_F(AnimatorTest, BadCallsWarnOnceAndLeaveASafeResult) {
    Animator& a = makeAnimator();
    frames(1);
    // Three rounds of the same mistakes, so the counts below show that a repeated mistake is not
    // logged again.
    for (int i = 0; i < 3; ++i) {
        a.setFloat("Speeed", 1);
        EXPECT_EQ(a.getFloat("Speeed"), 0.0f);
        a.setInteger("Movement", 3);  // a float parameter
        EXPECT_EQ(a.getLayerWeight(7), 0.0f);
        a.setLayerWeight(-1, 1);
        EXPECT_EQ(a.getNextAnimatorStateInfo(9).length, 0.0f);
        a.crossFadeInFixedTime("Nowhere", 0.1f);
        EXPECT_EQ(a.getLayerIndex("Legs"), -1);
    }
    EXPECT_EQ(log.count("'Speeed'"), 1);
    EXPECT_EQ(log.count("'Movement' is a float parameter"), 1);
    // Three different calls used a bad layer index, and each is reported once over the three
    // rounds.
    EXPECT_EQ(log.count("out of range"), 3);
    EXPECT_EQ(log.count("'Nowhere'"), 1);
    EXPECT_EQ(log.count("'Legs'"), 1);
    // The integer 3 was refused and not converted, so the float parameter keeps its initial value.
    EXPECT_EQ(a.getFloat("Movement"), 0.0f);
    // A cross-fade is applied by the next animation pass, so a frame has to run before it is clear
    // that the unknown state started nothing.
    frames(1);
    EXPECT_FALSE(a.isInTransition(0));

    auto& bare = GameObject::create("bare").addComponent<Animator>();
    frames(1);
    bare.setBool("x", true);
    EXPECT_FALSE(bare.getBool("x"));
    EXPECT_EQ(bare.getCurrentAnimatorStateInfo(0).length, 0.0f);
    // The frame, the write and both reads all met the missing controller, and together they log a
    // single message.
    EXPECT_EQ(log.count("has no controller"), 1);
}

TEST_F(AnimatorTest, ControllerDataErrorsAreReportedAndLeftOut) {
    Ref<AnimatorController> c = AnimatorController::fromJsonText(R"({
        "parameters": [{"name": "go", "type": "bool"}, {"name": "n", "type": "vector"}],
        "layers": [{"name": "Base", "defaultState": "Missing", "states": [
            {"name": "A", "length": -2}, {"name": "B", "length": 1}],
          "transitions": [
            {"from": "A", "to": "B", "conditions": [{"parameter": "gone", "mode": "if"}]},
            {"from": "A", "to": "Nowhere", "conditions": [{"parameter": "go", "mode": "if"}]},
            {"from": "A", "to": "B", "conditions": [{"parameter": "go", "mode": "greater"}]},
            {"from": "A", "to": "B"}]},
          {"name": "Extra", "index": 5}]
    })", "broken");
    // Bad entries are left out one by one, and the controller itself is still created and usable.
    ASSERT_TRUE(c);
    EXPECT_TRUE(log.contains("unknown type 'vector'"));
    EXPECT_TRUE(log.contains("length"));
    EXPECT_TRUE(log.contains("unknown default state 'Missing'"));
    EXPECT_TRUE(log.contains("unknown parameter 'gone'"));
    EXPECT_TRUE(log.contains("unknown destination state"));
    EXPECT_TRUE(log.contains("does not fit the parameter 'go'"));
    EXPECT_TRUE(log.contains("needs conditions or an exit time"));
    EXPECT_TRUE(log.contains("its index must be its position"));
    // The negative length of A is replaced by 0.
    EXPECT_EQ(c->layers()[0].states[0].length, 0.0f);
    // Transitions are grouped by source state. All four of A's are dropped: an unknown parameter,
    // an unknown destination, a mode that does not suit a bool, and one with neither conditions
    // nor exit time.
    EXPECT_TRUE(c->layers()[0].transitions[0].empty());

    auto& a = GameObject::create("a").addComponent<Animator>();
    a.controller = c;
    a.setBool("go", true);
    frames(3);
    // The named default state does not exist, so the first state takes its place. It stays there
    // with "go" set, since no transition out of A is left.
    EXPECT_TRUE(a.getCurrentAnimatorStateInfo(0).isName("A"));
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).length, 0.0f);
    EXPECT_FALSE(a.isInTransition(0));
    // The wrong index in the data is reported, but the layer is kept under its actual position.
    EXPECT_EQ(a.getLayerIndex("Extra"), 1);

    // Text that parses but is not an object gives no controller at all, unlike the partly broken
    // one above.
    EXPECT_FALSE(AnimatorController::fromJsonText("[1, 2]", "array"));
}

}  // namespace
