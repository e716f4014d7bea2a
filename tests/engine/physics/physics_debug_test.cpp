// The debug view of the world.

#include "engine/physics/physics_debug.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

class Debug : public PhysicsTest {};

// Builds one collider for each role, plus a disabled one that must not be listed. The entries are
// then read by index, which relies on the snapshot keeping the order of creation: wall, ball,
// zone, hero.
TEST_F(Debug, ListsCollidersAndBodiesWithTheirPoses) {
    auto& wall = box("wall", {0, 1, 5}, {4, 2, 1});
    wall.transform().setLocalScale({2, 1, 1});
    auto& ball = sphere("ball", {0, 3, 0}, 0.5f);
    auto& body = ball.gameObject().addComponent<Rigidbody>();
    auto& trigger = box("zone", {9, 0, 0});
    trigger.setTrigger(true);
    object("hero", {-3, 0, 0}).addComponent<CharacterController>();
    box("off", {0, 0, 0}).setEnabled(false);
    frames(5);

    const PhysicsDebug::Snapshot s = PhysicsDebug::snapshot();
    // Stops the test before the indexing below if the count is off, and prints the whole snapshot
    // to show what was listed.
    ASSERT_EQ(s.colliders.size(), 4u) << PhysicsDebug::toString(s);
    EXPECT_EQ(s.colliders[0].object, "wall");
    EXPECT_EQ(s.colliders[0].role, "Static");
    EXPECT_EQ(s.colliders[0].kind, "Box");
    // Size 4 times scale 2 is 8 along x, so half of it is 4. The scale was set after the box was
    // made.
    EXPECT_VEC3_NEAR(s.colliders[0].halfExtents, Vector3(4, 1, 0.5f), 1e-6f);  // the scale followed
    EXPECT_VEC3_NEAR(s.colliders[0].position, Vector3(0, 1, 5), 1e-6f);
    EXPECT_EQ(s.colliders[1].role, "Body");
    EXPECT_EQ(s.colliders[1].body, &body);
    EXPECT_EQ(s.colliders[2].role, "Trigger");
    EXPECT_EQ(s.colliders[3].role, "Character");
    EXPECT_FLOAT_EQ(s.colliders[3].height, 2);

    ASSERT_EQ(s.bodies.size(), 1u);
    EXPECT_EQ(s.bodies[0].object, "ball");
    EXPECT_VEC3_NEAR(s.bodies[0].position, ball.transform().position(), 1e-5f);
    EXPECT_LT(s.bodies[0].position.y, 3.0f);  // it fell for five steps
    // The ball's collider is listed with the moved pose of its body, not with the place where it
    // was created.
    EXPECT_VEC3_NEAR(s.colliders[1].position, s.bodies[0].position, 1e-5f);
    EXPECT_EQ(s.bodies[0].colliderCount, 1);
    EXPECT_NE(PhysicsDebug::toString(s).find("dynamic body 'ball'"), std::string::npos);

    // A snapshot can be limited to one scene. None of the objects above belong to the new scene,
    // so its list is empty.
    EXPECT_TRUE(PhysicsDebug::snapshot(SceneManager::createScene("empty")).colliders.empty());
}

}  // namespace
