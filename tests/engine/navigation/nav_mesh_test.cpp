// Building the navigation mesh from the scenes' static geometry.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Scene paths in these tests are relative, so the asset root has to point at the test data folder.
RuntimeConfig withTestData() {
    RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

class NavMeshTest : public testing_support::EngineTest {
protected:
    // The base class starts the engine with the test data root first; then the cache is emptied so
    // that assets loaded by earlier tests are not reused.
    NavMeshTest() : EngineTest(withTestData()) { AssetDatabase::clearCache(); }
};

TEST_F(NavMeshTest, SceneLoadBuildsTheMeshFromMarkedMeshes) {
    // Nothing here calls NavMesh::build(); opening the scene alone has to produce the mesh.
    ASSERT_TRUE(SceneManager::openScene("animation/nav_level.json").isValid());
    EXPECT_TRUE(NavMesh::isBuilt());
    Vector3 p;
    // The last argument is the search radius: a point half a unit above the ground is still found
    // within 1.0.
    EXPECT_TRUE(NavMesh::samplePosition({3, 0.5f, 3}, p, 1.0f));
    EXPECT_FALSE(NavMesh::samplePosition({0, 1, 0}, p, 0.4f));   // inside the wall
    EXPECT_TRUE(NavMesh::samplePosition({0, 0, 6}, p, 0.2f));    // an unmarked mesh is no obstacle

    Ref<GameObject> zombie = GameObject::find("Zombie");
    ASSERT_TRUE(zombie);
    Ref<NavMeshAgent> agent = zombie->getComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->setDestination({0, 0, 5}));
    // A first corner beyond 6 on x shows that the path goes round the wall instead of through it.
    EXPECT_GT(std::fabs(agent->steeringTarget().x), 6.0f);
    frames(600);
    EXPECT_NEAR(agent->transform().position().x, 0.0f, 0.05f);
    EXPECT_NEAR(agent->transform().position().z, 5.0f, 0.05f);
}

TEST_F(NavMeshTest, StaticSolidCollidersMakeTheGroundAndTheObstacles) {
    ASSERT_TRUE(SceneManager::openScene("animation/nav_colliders.json").isValid());
    ASSERT_TRUE(NavMesh::isBuilt());
    Vector3 p;
    // Ground everywhere but under the static pillar (capsule) and rock (sphere).
    EXPECT_TRUE(NavMesh::samplePosition({0, 0, 0}, p, 0.2f));
    // Blocked points are searched with a wider radius than open ones, which makes both checks
    // stricter: no ground even within 0.5 here, ground within 0.2 elsewhere.
    EXPECT_FALSE(NavMesh::samplePosition({-4, 0, 4}, p, 0.5f));
    EXPECT_FALSE(NavMesh::samplePosition({4, 0, 4}, p, 0.5f));
    // A collider that is not static, a trigger and the agent's own character controller are no obstacles.
    EXPECT_TRUE(NavMesh::samplePosition({4, 0, -4}, p, 0.2f));
    EXPECT_TRUE(NavMesh::samplePosition({-4, 0, -4}, p, 0.2f));
    EXPECT_TRUE(NavMesh::samplePosition({0, 0, -8}, p, 0.2f));

    Ref<NavMeshAgent> agent = GameObject::find("Zombie")->getComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->setDestination({4, 0, 8}));
    frames(600);
    EXPECT_NEAR(agent->transform().position().x, 4.0f, 0.05f);
    EXPECT_NEAR(agent->transform().position().z, 8.0f, 0.05f);

    // On request, after the level changed.
    destroyImmediate(GameObject::find("Rock").get());
    // The mesh doesn't follow scene changes by itself. The rock is destroyed immediately, so its
    // collider is already gone when this build gathers geometry, and the spot that failed above is
    // now walkable.
    ASSERT_TRUE(NavMesh::build());
    EXPECT_TRUE(NavMesh::samplePosition({4, 0, 4}, p, 0.2f));
}

TEST_F(NavMeshTest, NothingWalkableLeavesNoMeshAndAWarning) {
    // No scene has been opened, so there is nothing to gather and the build reports failure.
    EXPECT_FALSE(NavMesh::build());
    EXPECT_FALSE(NavMesh::isBuilt());
    EXPECT_TRUE(log.contains("no static geometry"));
    // Three vertices allow indices 0 to 2, so the 7 must be rejected before it is used to read a
    // vertex.
    EXPECT_FALSE(NavMesh::buildFromTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 7}));
    EXPECT_TRUE(log.contains("indices out of range"));

    NavMesh::setBuildSettings({.agentRadius = -1, .cellSize = 0});
    EXPECT_TRUE(log.contains("clamped"));
    // Bad settings are replaced by usable ones rather than refused; a cell size of zero could not
    // divide the ground into cells.
    EXPECT_GT(NavMesh::buildSettings().agentRadius, 0.0f);
    EXPECT_GT(NavMesh::buildSettings().cellSize, 0.0f);
}

}  // namespace
