// Joints: world anchors, connected bodies, limits, destruction and cloning.

#include "engine/physics/joint.h"

#include <cmath>

#include "engine/physics/character_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

// Each body is a rod 1 tall centred on its position, so its ends are at local y = 0.5 and -0.5.
// Gravity acts on it unless a test turns it off or makes the body kinematic.
class Joints : public PhysicsTest {
protected:
    static Rigidbody& body(const char* name, Vector3 pos) {
        return box(name, pos, {0.2f, 1, 0.2f}).gameObject().addComponent<Rigidbody>();
    }
    // The world position of a point given in the object's local space.
    static Vector3 at(const Rigidbody& b, Vector3 local) { return b.transform().transformPoint(local); }
};

TEST_F(Joints, WithoutAConnectedBodyTheJointHoldsToTheWorld) {
    auto& rod = body("rod", {0, 0, 0});
    // No connected body is set, so the anchor is held at the world point where it lies now, (0,
    // 0.5, 0). The later check maps the same local point back to the world to show it has not
    // drifted.
    auto& hinge = rod.gameObject().addComponent<HingeJoint>();
    hinge.setAnchor({0, 0.5f, 0});  // the rod's top end
    hinge.setAxis({0, 0, 1});
    // VelocityChange sets the rod moving at 3 along x whatever its mass. The hinge turns this into
    // a swing in the xy plane, which is why z must stay 0.
    rod.addForce({3, 0, 0}, ForceMode::VelocityChange);
    frames(10);
    EXPECT_GT(rod.transform().position().x, 0.05f);  // it swings about the anchor
    frames(40);
    EXPECT_TRUE(hinge.isInWorld());
    EXPECT_VEC3_NEAR(at(rod, {0, 0.5f, 0}), Vector3(0, 0.5f, 0), 0.01f);
    EXPECT_NEAR(rod.transform().position().z, 0, 1e-3f);  // only about the axis
}

TEST_F(Joints, FixedJointCarriesItsBodyWithTheConnectedOne) {
    auto& a = body("a", {0, 0, 0});
    auto& b = body("b", {1, 0, 0});
    b.gameObject().addComponent<FixedJoint>().setConnectedBody(Ref<Rigidbody>(&a));
    // Only `a` is pushed, and off the pair's common centre, so the pair also turns. The test
    // therefore checks the distance and the midpoint, not where each body ends up.
    a.addForce({0, 0, 2}, ForceMode::VelocityChange);
    frames(30);
    // The pair falls and moves as one: its centre at half a's push (equal masses) for 0.6 s.
    EXPECT_LT(b.transform().position().y, -0.5f);
    EXPECT_NEAR(Vector3::distance(a.transform().position(), b.transform().position()), 1, 0.01f);
    // A push of 2 shared by two equal masses moves the midpoint at 1 per second, which is 0.6
    // after 30 steps of 0.02 s.
    EXPECT_NEAR((a.transform().position().z + b.transform().position().z) / 2, 0.6f, 0.03f);
}

TEST_F(Joints, LimitsBoundTheRotation) {
    struct Case {
        const char* what;
        // Returns the base type so that the loop can set the axis the same way for both joints.
        // Each maker sets only its own kind of limit.
        std::function<Joint&(Rigidbody&)> make;
        float maxDegrees;
    };
    const std::vector<Case> cases = {
        {"hinge", [](Rigidbody& r) -> Joint& {
             auto& h = r.gameObject().addComponent<HingeJoint>();
             h.setUseLimits(true);
             h.setLimits(-10, 10);
             return h;
         }, 10},
        {"character twist", [](Rigidbody& r) -> Joint& {
             auto& c = r.gameObject().addComponent<CharacterJoint>();
             c.setTwistLimits(-15, 15);
             return c;
         }, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& r = body("r", {0, 0, 0});
        r.setUseGravity(false);
        c.make(r).setAxis({0, 1, 0});
        // 1.5 rad/s over 0.02 s is 0.03 rad. Unhindered, 40 steps would turn the body by almost 69
        // degrees, far past both limits.
        r.addTorque({0, 1.5f, 0}, ForceMode::VelocityChange);  // 1.7 degrees a step
        float most = 0;
        for (int i = 0; i < 40; ++i) {
            frames(1);
            // Keeps the largest angle seen, since the body may swing back after meeting its limit.
            // The angle has no sign, so either direction counts.
            most = std::max(most, Quaternion::angle(Quaternion::identity(), r.transform().rotation()));
        }
        EXPECT_LT(most, c.maxDegrees + 1);
        // The lower bound shows that the joint really turns up to its limit and is not just
        // locked. Samples come about 1.7 degrees apart, so the peak may fall almost that far
        // short.
        EXPECT_GT(most, c.maxDegrees - 2);
        destroyImmediate(&r.gameObject());
    }
}

TEST_F(Joints, DestroyedConnectedBodyLeavesTheJointHoldingToTheWorld) {
    auto& anchorBody = body("anchor", {0, 0, 0});
    // Being kinematic, the upper body does not fall, so `b` hangs from something fixed.
    anchorBody.setKinematic(true);
    auto& b = body("b", {0, -1, 0});
    auto& joint = b.gameObject().addComponent<FixedJoint>();
    joint.setConnectedBody(Ref<Rigidbody>(&anchorBody));
    frames(5);
    EXPECT_NEAR(b.transform().position().y, -1, 0.01f);
    destroy(&anchorBody.gameObject());
    // In these 0.6 s a free body would fall well over a metre. Staying within 0.02 of y = -1 shows
    // that the joint now holds `b` to the world.
    frames(30);
    EXPECT_FALSE(joint.connectedBody());
    EXPECT_TRUE(joint.isInWorld());
    EXPECT_NEAR(b.transform().position().y, -1, 0.02f);
    // Without a body of its own the joint holds nothing (and says so once).
    destroyImmediate(&b);
    // Only the Rigidbody component was destroyed; its object and the joint live on, so `joint` is
    // still valid here while `b` is not. Several frames run to show that the message is not
    // repeated each step.
    frames(3);
    EXPECT_FALSE(joint.isInWorld());
    EXPECT_EQ(log.count("needs a rigid body"), 1);
}

TEST_F(Joints, ClonesPointToTheClonedBodies) {
    auto& root = body("root", {0, 0, 0});
    root.setKinematic(true);
    auto& child = body("child", {0, -1, 0});
    child.transform().setParent(&root.transform());
    child.gameObject().addComponent<HingeJoint>().setConnectedBody(Ref<Rigidbody>(&root));
    Ref<GameObject> copy = instantiate(Ref<GameObject>(&root.gameObject()), Vector3(5, 0, 0), Quaternion::identity());
    ASSERT_TRUE(copy);
    auto copiedJoint = copy->getComponentInChildren<HingeJoint>();
    ASSERT_TRUE(copiedJoint);
    // The joint's reference lies inside the cloned hierarchy, so it has to lead to the copy's own
    // root body and not to the original's.
    EXPECT_EQ(copiedJoint->connectedBody(), copy->getComponent<Rigidbody>());
    // In 0.4 s an unheld child would drop by more than half a metre, so its unchanged height shows
    // that the copied joint works.
    frames(20);
    EXPECT_NEAR(copiedJoint->transform().position().y, -1, 0.02f);
    EXPECT_NEAR(copiedJoint->transform().position().x, 5, 0.02f);
}

}  // namespace
