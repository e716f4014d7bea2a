// The action runner: how long a move holds the armed controller's action flag, the wrong-state error,
// the turn towards the target rotation, target matching, and switching player control.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/runtime/runtime.h"
#include "tests/player/climbing_rig.h"

using namespace engine;
using climbing_test::ClimbingRig;

namespace {

class VaultAndClimbManagerTest : public ClimbingRig {
protected:
    void doAction(const std::string& state, std::optional<VaultAndClimbManager::MatchTargetParams> match = {},
                  Quaternion target = Quaternion::identity(), bool rotate = false) {
        duringUpdate([=, this] { runner->startRoutine(runner->DoAction(state, match, target, rotate)); });
    }
    // Seconds of frames until the action flag clears; -1 when it holds for more than 3 s.
    float secondsInAction() {
        const int f = stepUntil([&] { return !controller->inAction; }, 180);
        return f < 0 ? -1.0f : static_cast<float>(f) / 60.0f;
    }
    float yaw() const { return player->transform().eulerAngles().y; }
};

TEST_F(VaultAndClimbManagerTest, MoveHoldsTheActionFlagUntilItsStateLeavesOrItsLengthIsOver) {
    struct Case {
        const char* state;
        float atLeast, atMost;  // seconds
    };
    const Case cases[] = {
        {"Vault", 0.88f, 0.98f},    // leaves for Idle at 0.9 of its 1 s
        {"Quick", 0.30f, 0.36f},    // leaves after 0.15 s, but a move lasts past 0.5 s or its length
        {"Endless", 0.80f, 0.86f},  // never leaves: its 0.8 s length is over
    };
    for (const Case& c : cases) {
        doAction(c.state);
        EXPECT_TRUE(controller->inAction) << c.state << ": set from the frame it starts";
        const float seconds = secondsInAction();
        EXPECT_GE(seconds, c.atLeast) << c.state;
        EXPECT_LE(seconds, c.atMost) << c.state;
        frames(30);
        animator->crossFadeInFixedTime("Idle", 0.0f, 0);
        frames(2);
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(VaultAndClimbManagerTest, WrongStateNameIsLoggedOnceAndTheMoveRunsForTheStateThatComes) {
    // The runner's own cross-fade names no state; the one asked for here wins.
    duringUpdate([&] {
        animator->crossFadeInFixedTime("Step Up", 0.2f, 0);
        runner->startRoutine(runner->DoAction("Setp Up", std::nullopt, Quaternion::identity(), false));
    });
    const float seconds = secondsInAction();
    EXPECT_EQ(log.count("The parkour animation is wrong!"), 1);
    EXPECT_GE(seconds, 0.88f);
    EXPECT_LE(seconds, 0.98f);

    // With nothing coming, the move ends at once.
    log.clear();
    frames(60);
    doAction("Nowhere");
    EXPECT_LE(secondsInAction(), 0.05f);
    EXPECT_EQ(log.count("The parkour animation is wrong!"), 1);
    EXPECT_FALSE(controller->inAction);
}

TEST_F(VaultAndClimbManagerTest, TurnStartsAtTheMatchingStartOrAtOnceWithoutMatching) {
    const Quaternion right = Quaternion::euler(0, 90, 0);
    VaultAndClimbManager::MatchTargetParams late{{0, 0, 0}, AvatarTarget::Root, {0, 0, 0}, 0.5f, 0.6f};

    doAction("Vault", std::nullopt, right, true);
    frames(3);
    EXPECT_GT(yaw(), 0.5f) << "turning from the first frame";
    EXPECT_LT(yaw(), 10.1f) << "at most 200 degrees a second";
    secondsInAction();
    EXPECT_NEAR(yaw(), 90.0f, 0.01f);

    player->transform().setRotation(Quaternion::identity());
    animator->crossFadeInFixedTime("Idle", 0.0f, 0);
    frames(2);
    doAction("Vault", late, right, true);
    frames(25);  // under half of the 1 s state
    EXPECT_NEAR(yaw(), 0.0f, 0.01f);
    secondsInAction();
    EXPECT_GT(yaw(), 60.0f);
}

TEST_F(VaultAndClimbManagerTest, MatchingBringsThePartOntoThePositionOnTheWeightedAxes) {
    runner->SetControl(false);
    const VaultAndClimbManager::MatchTargetParams onTop{{3, 0.7f, 3}, AvatarTarget::Root, {0, 1, 0}, 0.1f, 0.4f};
    doAction("Vault", onTop);
    secondsInAction();
    EXPECT_VEC3_NEAR(position(), Vector3(0, 0.7f, 0), 1e-3f);
}

TEST_F(VaultAndClimbManagerTest, SetControlSwitchesTheControlFlagTheColliderAndMovement) {
    animator->setFloat("Movement", 1.0f);
    runner->SetControl(false);
    EXPECT_FALSE(controller->hasControl);
    EXPECT_FALSE(body->enabled());
    EXPECT_EQ(animator->getFloat("Movement"), 0.0f);
    EXPECT_FALSE(runner->HasControl());

    animator->setFloat("Movement", 1.0f);
    runner->SetControl(true);
    EXPECT_TRUE(controller->hasControl);
    EXPECT_TRUE(body->enabled());
    EXPECT_EQ(animator->getFloat("Movement"), 1.0f);
    EXPECT_TRUE(runner->HasControl());
}

}  // namespace
