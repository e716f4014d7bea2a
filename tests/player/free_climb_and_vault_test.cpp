// The parkour trigger and its actions: the height window and the tag test of an action, the first
// fitting action only, the two rays, and the presses that are ignored.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/assets.h"
#include "player/ParkourAction.h"
#include "tests/player/climbing_rig.h"

using namespace engine;
using climbing_test::ClimbingRig;
using climbing_test::kObstacleLayer;

namespace {

Ref<ParkourAction> action(const std::string& state, float minHeight, float maxHeight, std::string tag = {}) {
    ParkourAction& a = AssetStore::create<ParkourAction>();
    a.AnimationName = state;
    a.MinHighet = minHeight;
    a.maxHighet = maxHeight;
    a.ObstacleTag = std::move(tag);
    a.RotateToObstacle = true;
    a.matchBodyPart = AvatarTarget::Root;
    a.MatchStratTime = 0.1f;
    a.MatchTargetTime = 0.4f;
    return Ref<ParkourAction>(&a);
}

class ParkourActionCheck : public testing_support::EngineTest {};

TEST_F(ParkourActionCheck, AcceptsHeightsInsideItsInclusiveWindowAndObstaclesWithItsTag) {
    GameObject& playerObject = GameObject::create("Player");
    playerObject.transform().setPosition({0, 1, 0});
    GameObject& crate = GameObject::create("Crate");
    crate.setTag("Crate");
    crate.addComponent<BoxCollider>();
    GameObject& rock = GameObject::create("Rock");
    rock.addComponent<BoxCollider>();

    struct Case {
        float top;         // of the obstacle, above the player's 1
        const char* tag;   // the action's
        GameObject* hit;
        bool fits;
    };
    const Case cases[] = {
        {1.5f, "", &rock, true},      {2.0f, "", &rock, true},       // both bounds belong to the window
        {1.49f, "", &rock, false},    {2.01f, "", &rock, false},     // just outside
        {1.7f, "Crate", &crate, true}, {1.7f, "Crate", &rock, false},
    };
    for (const Case& c : cases) {
        ParkourAction& a = *action("Vault", 0.5f, 1.0f, c.tag);
        a.Matchposition = {9, 9, 9};
        FreeClimbAndVault::ObsHitData hit;
        hit.forwardHitFound = hit.HighhitFound = true;
        hit.forwardHit.collider = c.hit->getComponent<Collider>();
        hit.forwardHit.normal = {-1, 0, 0};
        hit.HightHit.point = {0.5f, c.top, 0};
        EXPECT_EQ(a.CheckifitPossible(hit, playerObject.transform()), c.fits) << c.top << " " << c.tag;
        if (!c.fits) {
            EXPECT_VEC3_NEAR(a.Matchposition, Vector3(9, 9, 9), 0) << "a refused check leaves the asset";
            continue;
        }
        EXPECT_VEC3_NEAR(a.Matchposition, hit.HightHit.point, 0);
        EXPECT_VEC3_NEAR(a.TargetRotation * Vector3::forward(), Vector3(1, 0, 0), 1e-5f) << "facing into it";
    }
}

class FreeClimbAndVaultTest : public ClimbingRig {
protected:
    // A box on the obstacle layer whose near face is 0.5 in front of the player.
    GameObject& obstacle(float height, float depth = 0.5f) {
        return box("Obstacle", {0, 0, 0.5f + depth / 2}, {2, height, depth}, kObstacleLayer);
    }
};

TEST_F(FreeClimbAndVaultTest, JumpStartsTheFirstFittingActionWithControlOffUntilItEnds) {
    trigger->ParkourActionList = {action("Step Up", 1.5f, 2.0f), action("Vault", 0.6f, 1.2f),
                                  action("Quick", 0.6f, 1.2f)};
    obstacle(1.0f);
    in().tap("Jump");
    frames(1);
    EXPECT_TRUE(controller->inAction);
    EXPECT_FALSE(controller->hasControl);
    EXPECT_FALSE(body->enabled());
    frames(1);
    EXPECT_EQ(nextState(), "Vault");
    ASSERT_GE(stepUntil([&] { return !controller->inAction; }), 0);
    EXPECT_TRUE(controller->hasControl);
    EXPECT_TRUE(body->enabled());
    EXPECT_NEAR(position().y, 1.0f, 1e-3f) << "matched onto the top";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(FreeClimbAndVaultTest, NothingStartsWithoutBothRaysOrAFittingAction) {
    trigger->ParkourActionList = {action("Vault", 0.6f, 1.2f)};
    struct Case {
        const char* what;
        float height;
    };
    // Too low for the action; taller than the downward ray's start above the forward hit (the ray
    // starts inside it and finds nothing); no obstacle at all.
    const Case cases[] = {{"low", 0.3f}, {"tall", 5.5f}, {"none", 0.0f}};
    for (const Case& c : cases) {
        GameObject* o = c.height > 0 ? &obstacle(c.height) : nullptr;
        in().tap("Jump");
        frames(2);
        EXPECT_FALSE(controller->inAction) << c.what;
        EXPECT_TRUE(body->enabled()) << c.what;
        if (o) destroy(*o);
        frames(1);
    }
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(FreeClimbAndVaultTest, JumpIsIgnoredDuringAMoveAndWhileHanging) {
    trigger->ParkourActionList = {action("Vault", 0.6f, 1.2f)};
    obstacle(1.0f);
    controller->isHanging = true;
    in().tap("Jump");
    frames(2);
    EXPECT_FALSE(controller->inAction) << "hanging";

    controller->isHanging = false;
    controller->inAction = true;
    in().tap("Jump");
    frames(2);
    EXPECT_TRUE(body->enabled()) << "in an action";
    EXPECT_EQ(nextState(), "");
    controller->inAction = false;

    // Only a press starts a move: holding the button does not start another after the first ends.
    in().press("Jump");
    frames(2);
    EXPECT_EQ(nextState(), "Vault");
    ASSERT_GE(stepUntil([&] { return !controller->inAction; }), 0);
    frames(10);
    EXPECT_FALSE(controller->inAction);
}

}  // namespace
