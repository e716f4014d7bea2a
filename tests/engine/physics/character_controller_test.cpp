// Character controller moves: ground, steps, walls, slopes, the enable switch.

#include "engine/physics/character_controller.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

class Controller : public PhysicsTest {
protected:
    // A floor whose top is at y = 0 and a controller standing with its feet at `feet`.
    void SetUp() override { box("floor", {0, -0.5f, 0}, {40, 1, 40}); }
    static CharacterController& controller(Vector3 feet, const char* name = "hero") {
        auto& cc = object(name, feet).addComponent<CharacterController>();
        cc.setCenter({0, 1, 0});
        return cc;
    }
    static Vector3 feet(const CharacterController& cc) { return cc.transform().position(); }
    // Repeats a move `n` times, one per frame; the flags of the last move.
    CollisionFlags walk(CharacterController& cc, Vector3 motion, int n) {
        CollisionFlags f = CollisionFlags::None;
        for (int i = 0; i < n; ++i) {
            f = cc.move(motion);
            frames(1);
        }
        return f;
    }
};

TEST_F(Controller, FallsOntoTheGroundAndReportsIt) {
    auto& cc = controller({0, 3, 0});
    EXPECT_EQ(cc.move({0, -1, 0}), CollisionFlags::None);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(feet(cc).y, 2, 1e-4f);
    EXPECT_EQ(walk(cc, {0, -1, 0}, 4), CollisionFlags::Below);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(feet(cc).y, cc.skinWidth(), 0.01f);
    // Standing still on the ground stays grounded; a big fall lands at once.
    EXPECT_EQ(cc.move({0, 0, 0}), CollisionFlags::Below);
    cc.transform().setPosition({0, 50, 0});
    EXPECT_EQ(cc.move({0, -200, 0}), CollisionFlags::Below);
    EXPECT_NEAR(feet(cc).y, cc.skinWidth(), 0.01f);
}

TEST_F(Controller, ClimbsStepsUpToTheStepOffset) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        auto& step = box("step", {0, c.stepHeight / 2, 3}, {4, c.stepHeight, 2});  // from z = 2 to 4
        auto& cc = controller({0, 0.08f, 0});
        const CollisionFlags last = walk(cc, {0, -0.05f, 0.1f}, 30);
        if (c.climbs) {
            EXPECT_GT(feet(cc).z, 2.9f);
            EXPECT_NEAR(feet(cc).y, c.stepHeight + cc.skinWidth(), 0.02f);
            EXPECT_TRUE(cc.isGrounded());
        } else {
            // The capsule's rounded bottom meets the step's edge (0.08 below the sphere's centre).
            EXPECT_GT(feet(cc).z, 1.4f);
            EXPECT_LT(feet(cc).z, 1.51f);
            EXPECT_NEAR(feet(cc).y, cc.skinWidth(), 0.02f);
            EXPECT_EQ(last, CollisionFlags::Sides | CollisionFlags::Below);
        }
        destroyImmediate(&step.gameObject());
        destroyImmediate(&cc.gameObject());
    }
}

TEST_F(Controller, StopsAtAWallAndSlidesAlongIt) {
    box("wall", {0, 1, 2}, {10, 2, 1});  // its face at z = 1.5
    auto& cc = controller({0, 0.08f, 0});
    EXPECT_EQ(walk(cc, {0, 0, 0.5f}, 4), CollisionFlags::Sides | CollisionFlags::Below);
    EXPECT_NEAR(feet(cc).z, 1.5f - 0.5f - cc.skinWidth(), 0.02f);
    const Vector3 before = feet(cc);
    cc.move({0.5f, 0, 0.5f});
    EXPECT_NEAR(feet(cc).x - before.x, 0.5f, 0.02f);
    EXPECT_NEAR(feet(cc).z, before.z, 0.02f);
}

TEST_F(Controller, WalksUpWalkableSlopesOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{30, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        // A ramp rising towards +z from z = 2.
        auto& ramp = box("ramp", {0, 0, 2}, {4, 0.2f, 20});
        ramp.transform().setRotation(Quaternion::euler(-c.degrees, 0, 0));
        ramp.transform().setPosition({0, 0, 2 + 10 * std::cos(c.degrees * mathf::Deg2Rad)});
        ramp.transform().translate({0, 10 * std::sin(c.degrees * mathf::Deg2Rad) - 0.1f, 0}, Space::World);
        auto& cc = controller({0, 0.08f, 0});
        walk(cc, {0, -0.1f, 0.1f}, 40);
        if (c.climbs) {
            EXPECT_GT(feet(cc).y, 0.8f);
        } else {
            EXPECT_LT(feet(cc).y, 0.35f);
        }
        destroyImmediate(&ramp.gameObject());
        destroyImmediate(&cc.gameObject());
    }
}

TEST_F(Controller, SwitchedOffNeitherMovesNorCollides) {
    auto& blocker = controller({0, 0.08f, 2}, "blocker");
    auto& cc = controller({0, 0.08f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &cc);  // casts hit a controller like any collider

    walk(cc, {0, 0, 0.5f}, 4);
    EXPECT_NEAR(feet(cc).z, 2 - 1 - cc.skinWidth(), 0.02f);  // stopped by the other controller

    blocker.setEnabled(false);
    walk(cc, {0, 0, 0.5f}, 4);
    EXPECT_GT(feet(cc).z, 2.5f);  // walks through the switched-off one

    cc.setEnabled(false);
    const Vector3 before = feet(cc);
    EXPECT_EQ(cc.move({1, 0, 1}), CollisionFlags::None);
    EXPECT_VEC3_NEAR(feet(cc), before, 1e-6f);
    EXPECT_FALSE(Physics::raycast({0, 1, -5}, {0, 0, 1}, 100, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
}

TEST_F(Controller, CollidesWithDynamicBodiesAndTheyWithIt) {
    auto& crate = box("crate", {0, 0.5f, 2});
    auto& body = crate.gameObject().addComponent<Rigidbody>();
    body.setMass(1000);  // too heavy to be nudged by the controller's kinematic capsule
    auto& cc = controller({0, 0.08f, 0});
    frames(20);  // the crate settles on the floor
    walk(cc, {0, 0, 0.5f}, 4);
    EXPECT_NEAR(feet(cc).z, 1.5f - 0.5f - cc.skinWidth(), 0.03f);
    // A ball thrown at the controller bounces off its capsule.
    auto& ball = sphere("ball", {0, 1, -3}, 0.25f);
    auto& b = ball.gameObject().addComponent<Rigidbody>();
    b.setUseGravity(false);
    b.setVelocity({0, 0, 5});
    frames(40);
    EXPECT_LT(ball.transform().position().z, feet(cc).z - 0.5f);
    EXPECT_LT(b.velocity().z, 0.0f);
}

TEST_F(Controller, IgnoresTheCollidersOfItsOwnHierarchy) {
    auto& cc = controller({0, 0.08f, 0});
    auto& hand = object("hand", {0, 1, 0.6f});
    hand.transform().setParent(&cc.transform());
    hand.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    cc.move({0, 0, 1});
    EXPECT_NEAR(feet(cc).z, 1, 1e-3f);
}

TEST_F(Controller, VelocityIsTheMoveOverTheFrameTime) {
    auto& cc = controller({0, 0.08f, 0});
    frames(1);
    cc.move({0.1f, 0, 0});
    EXPECT_VEC3_NEAR(cc.velocity(), Vector3(0.1f / 0.02f, 0, 0), 1e-3f);
}

TEST_F(Controller, NonFiniteMoveIsRefused) {
    auto& cc = controller({0, 0.08f, 0});
    EXPECT_EQ(cc.move({std::nanf(""), 0, 0}), CollisionFlags::None);
    EXPECT_VEC3_NEAR(feet(cc), Vector3(0, 0.08f, 0), 1e-6f);
    EXPECT_TRUE(log.contains("not finite"));
}

}  // namespace
