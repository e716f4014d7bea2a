// Rigid bodies: gravity, forces, drag, kinematic bodies, centre of mass, sleeping.

#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/assets.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics.h"
#include "engine/scene/instantiate.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

// Drives rigid bodies by forces, velocities and transform writes, steps the world, and compares
// the motion with values worked out for a 0.02 s step. Most tests start from a ball, switch
// gravity off where it would blur the numbers, act on the body and then read it back. Impulses and
// velocity changes show at once, while forces and accelerations wait for the next step. Transform
// writes and colliders on children are likewise taken up by a step, so a frame has to run before
// their effect is checked.
class Bodies : public PhysicsTest {
protected:
    // The collider is made first and the body added to the same object. The body is returned;
    // callers that need the sphere fetch it through the game object.
    static Rigidbody& ball(Vector3 pos, float radius = 0.5f) {
        auto& s = sphere("ball", pos, radius);
        return s.gameObject().addComponent<Rigidbody>();
    }
};

TEST_F(Bodies, FallsUnderGravityOntoAStaticCollider) {
    // Centred half a unit down with height 1, so its top is at y = 0 and a ball of radius 0.5
    // rests at y = 0.5.
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& b = ball({0, 5, 0});
    frames(10);
    EXPECT_LT(b.transform().position().y, 5.0f);
    EXPECT_LT(b.velocity().y, -1.0f);
    // Four more seconds let the ball land, settle and fall asleep.
    frames(200);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b.velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_TRUE(b.isSleeping());
    b.addForce({0, 5, 0}, ForceMode::VelocityChange);
    // The push wakes the body at once, before any step has run.
    EXPECT_FALSE(b.isSleeping());
}

TEST_F(Bodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        bool immediate;
        Vector3 expected;  // Δv for (4, 0, 0) on a mass of 2 over one 0.02 s step
    };
    // Impulse and Force divide by the mass, 4 / 2; VelocityChange and Acceleration ignore it.
    // Force and Acceleration are also multiplied by the step, giving 0.04 and 0.08.
    const std::vector<Case> cases = {
        {ForceMode::Impulse, true, {2, 0, 0}},
        {ForceMode::VelocityChange, true, {4, 0, 0}},
        {ForceMode::Force, false, {4.0f / 2 * 0.02f, 0, 0}},
        {ForceMode::Acceleration, false, {4 * 0.02f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto& b = ball({0, 0, 0});
        b.setUseGravity(false);
        b.setMass(2);
        b.addForce({4, 0, 0}, c.mode);
        // The other two modes wait for the step, so there is nothing to compare yet.
        if (c.immediate) {
            EXPECT_VEC3_NEAR(b.velocity(), c.expected, 1e-5f);
        }
        frames(1);
        EXPECT_VEC3_NEAR(b.velocity(), c.expected, 1e-5f);
        frames(1);
        EXPECT_VEC3_NEAR(b.velocity(), c.expected, 1e-5f);  // Force and Acceleration act for one step only
        destroyImmediate(&b.gameObject());
    }
}

TEST_F(Bodies, AForceAddedBeforeTheBodysCollidersJoinItStillActsOnce) {
    // The collider sits on a child made before the body: it joins the body at the next step.
    GameObject& root = GameObject::create("root");
    auto& part = sphere("part", {0, 0, 0}, 0.5f);
    part.transform().setParent(&root.transform());
    Rigidbody& b = root.addComponent<Rigidbody>();
    b.setUseGravity(false);
    b.setMass(2);
    // No step has run since the body was added, so the force has to be kept until the collider has
    // joined, neither lost nor applied again afterwards.
    b.addForce({4, 0, 0});
    frames(1);
    EXPECT_VEC3_NEAR(b.velocity(), Vector3(4.0f / 2 * 0.02f, 0, 0), 1e-5f);
    // A force applied a second time would show here as 0.08 instead of 0.04.
    frames(1);
    EXPECT_VEC3_NEAR(b.velocity(), Vector3(4.0f / 2 * 0.02f, 0, 0), 1e-5f);
}

TEST_F(Bodies, TorquesChangeAngularVelocity) {
    auto& b = ball({0, 0, 0});
    b.setUseGravity(false);
    // Angular damping would take a little off each step and spoil the exact 3.2 below.
    b.setAngularDrag(0);
    b.addTorque({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_VEC3_NEAR(b.angularVelocity(), Vector3(0, 3, 0), 1e-5f);
    b.addTorque({0, 10, 0}, ForceMode::Acceleration);
    frames(1);
    // The velocity change gave 3 at once; the acceleration adds 10 * 0.02 = 0.2 in this step.
    EXPECT_VEC3_NEAR(b.angularVelocity(), Vector3(0, 3.2f, 0), 1e-4f);
    const Quaternion turned = b.transform().rotation();
    // At about 3.2 rad/s one step turns the ball 0.064 rad, or 3.7 degrees.
    EXPECT_GT(Quaternion::angle(Quaternion::identity(), turned), 3.0f);
}

TEST_F(Bodies, DragSlowsEachStep) {
    auto& b = ball({0, 0, 0});
    b.setUseGravity(false);
    b.setDrag(5);
    b.setVelocity({10, 0, 0});
    frames(1);
    // Drag divides the velocity by 1 + drag * step, here 10 / 1.1 = 9.09. Multiplying by 1 - drag
    // * step would give 9.0 and fail.
    EXPECT_NEAR(b.velocity().x, 10 / (1 + 5 * 0.02f), 1e-4f);
}

TEST_F(Bodies, NothingMovesWhileTimeIsStopped) {
    auto& b = ball({0, 5, 0});
    b.setVelocity({1, 0, 0});
    Time::setTimeScale(0);
    frames(20);
    // Tolerance 0: a stopped world must not shift the body even by rounding.
    EXPECT_VEC3_NEAR(b.transform().position(), Vector3(0, 5, 0), 0);
    Time::setTimeScale(1);
    frames(1);
    EXPECT_LT(b.transform().position().y, 5.0f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushes) {
    auto& pusher = box("pusher", {-3, 0, 0});
    auto& kin = pusher.gameObject().addComponent<Rigidbody>();
    kin.setKinematic(true);
    auto& b = ball({0, 0, 0});
    b.setUseGravity(false);
    for (int i = 0; i < 60; ++i) {
        // The last pass, i = 59, puts the box at -3 + 5.9 = 2.9, having pushed through the ball's
        // starting place.
        pusher.transform().setPosition({-3 + 0.1f * static_cast<float>(i), 0, 0});
        frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.9f, 1e-4f);  // not moved by the contact
    EXPECT_GT(b.transform().position().x, 3.0f);
    // Nobody sets this velocity; it comes from the transform's movement, 0.1 in each step of 0.02
    // s.
    EXPECT_NEAR(kin.velocity().x, 0.1f / 0.02f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({2.9f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &pusher);
    EXPECT_EQ(hit.rigidbody(), &kin);
}

TEST_F(Bodies, SettingTheTransformMovesADynamicBody) {
    auto& b = ball({0, 0, 0});
    b.setUseGravity(false);
    b.setVelocity({0, 0, 1});
    frames(1);
    // Moving the body by its transform replaces the position but must keep the velocity it had
    // along z.
    b.transform().setPosition({10, 0, 0});
    frames(1);
    EXPECT_NEAR(b.transform().position().x, 10, 1e-4f);
    EXPECT_NEAR(b.velocity().z, 1, 1e-4f);
    EXPECT_NEAR(b.worldCenterOfMass().x, 10, 1e-4f);
}

TEST_F(Bodies, CentreOfMassComesFromTheCollidersVolumes) {
    auto& root = object("root", {0, 0, 0});
    auto& body = root.addComponent<Rigidbody>();
    body.setUseGravity(false);
    auto& small = box("small", {0, 0, 0}, {1, 1, 1});
    small.transform().setParent(&root.transform());
    auto& large = box("large", {3, 0, 0}, {2, 1, 1});  // twice the volume
    large.transform().setParent(&root.transform());
    // The boxes were parented after the body was added; this step lets them join it before its
    // centre of mass is read.
    frames(1);
    // Weighted by volume: (1 * 0 + 2 * 3) / 3 = 2.
    EXPECT_VEC3_NEAR(body.worldCenterOfMass(), Vector3(2, 0, 0), 1e-4f);
    EXPECT_EQ(small.attachedRigidbody(), &body);
    // The whole assembly moves as one.
    body.addForce({0, 1, 0}, ForceMode::VelocityChange);
    frames(10);
    // Ten steps at 1 unit/s lift both boxes by 0.2. Equal heights also show that the push did not
    // set the assembly spinning.
    EXPECT_NEAR(small.transform().position().y, 0.2f, 1e-3f);
    EXPECT_NEAR(large.transform().position().y, 0.2f, 1e-3f);
    // Without the body the colliders are static again and still hit by queries.
    destroyImmediate(&body);
    EXPECT_FALSE(small.attachedRigidbody());
    EXPECT_TRUE(Physics::raycast({3, 5, 0}, {0, -1, 0}));
    // The boxes had been rising; without the body, ten more steps must leave them where they are.
    frames(10);
    EXPECT_NEAR(large.transform().position().y, 0.2f, 1e-3f);
}

TEST_F(Bodies, MaterialsSetFrictionAndBounciness) {
    auto& ice = AssetStore::create<PhysicMaterial>();
    ice.friction = 0;
    auto& rubber = AssetStore::create<PhysicMaterial>();
    rubber.bounciness = 1;
    rubber.friction = 0.6f;
    auto& floor = box("floor", {0, -0.5f, 0}, {100, 1, 100});
    // Both surfaces get the same material, so averaging the two frictions or taking the larger or
    // smaller gives the same value. Null goes back to the default. The position is read before the
    // crate is destroyed, which clears the floor for the next run.
    auto slide = [&](PhysicMaterial* m) {
        floor.setMaterial(Ref<PhysicMaterial>(m));
        auto& crate = box("crate", {0, 0.5f, 0});
        crate.setMaterial(Ref<PhysicMaterial>(m));
        auto& b = crate.gameObject().addComponent<Rigidbody>();
        // Lets the crate settle on the floor before it is pushed.
        frames(5);
        b.setVelocity({4, 0, 0});
        frames(100);
        const float x = crate.transform().position().x;
        destroyImmediate(&crate.gameObject());
        return x;
    };
    const float onIce = slide(&ice), onDefault = slide(nullptr);
    EXPECT_GT(onIce, 7.5f);      // barely slowed: 4 units/s for 2 s
    // The stopping distance is v² / (2 * friction * g) = 16 / (2 * 0.6 * 9.81), about 1.36.
    EXPECT_LT(onDefault, 2.0f);  // friction 0.6 stops it within 1.4 units
    floor.setMaterial(Ref<PhysicMaterial>(&rubber));
    auto& b = ball({0, 3, 0});
    b.gameObject().getComponent<SphereCollider>()->setMaterial(Ref<PhysicMaterial>(&rubber));
    float lowest = 10, highestAfter = 0;
    for (int i = 0; i < 80; ++i) {
        frames(1);
        const float y = b.transform().position().y;
        // While the ball falls, each height is a new lowest and the second branch stays idle. Once
        // it has been below 0.6, close to its contact height of 0.5, later heights count towards
        // the rebound.
        if (y < lowest) lowest = y;
        else if (lowest < 0.6f) highestAfter = std::max(highestAfter, y);
    }
    EXPECT_GT(highestAfter, 2.0f);  // bounced back up most of the way
}

TEST_F(Bodies, ClonesSimulateOnTheirOwn) {
    auto& b = ball({0, 0, 0});
    b.setMass(3);
    b.setDrag(0.5f);
    b.setUseGravity(false);
    Ref<Rigidbody> copy = instantiate(Ref<Rigidbody>(&b), Vector3(5, 0, 0), Quaternion::identity());
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->mass(), 3);
    EXPECT_FLOAT_EQ(copy->drag(), 0.5f);
    EXPECT_FALSE(copy->useGravity());
    // Impulse 3 on the copied mass of 3 gives 1 unit/s, so the mass has reached the simulation and
    // not just the getter.
    copy->addForce({0, 3, 0}, ForceMode::Impulse);
    EXPECT_VEC3_NEAR(copy->velocity(), Vector3(0, 1, 0), 1e-5f);
    EXPECT_VEC3_NEAR(b.velocity(), Vector3::zero(), 0);
}

TEST_F(Bodies, BadInputIsRefusedWithAWarning) {
    auto& b = ball({0, 0, 0});
    b.setUseGravity(false);
    const float nan = std::nanf("");
    b.addForce({nan, 0, 0}, ForceMode::Impulse);
    b.setVelocity({0, nan, 0});
    b.setMass(0);
    // One warning for each of the three refused calls, and each leaves the old value in place: the
    // mass is still 1.
    EXPECT_EQ(log.count(LogLevel::Warning), 3);
    EXPECT_FLOAT_EQ(b.mass(), 1);
    frames(2);
    EXPECT_VEC3_NEAR(b.transform().position(), Vector3::zero(), 0);
    // A bad position written through the transform cannot be refused by the body, so the next step
    // takes it out of the world. A finite position brings it back at the step after.
    b.transform().setPosition({nan, 0, 0});
    frames(2);
    EXPECT_FALSE(b.isInWorld());
    b.transform().setPosition({0, 0, 0});
    frames(1);
    EXPECT_TRUE(b.isInWorld());
}

}  // namespace
