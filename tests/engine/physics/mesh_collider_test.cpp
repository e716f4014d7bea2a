// Colliders made from meshes: convex hulls and boxes fitted to a mesh's bounds.

#include "engine/physics/mesh_collider.h"

#include <cmath>

#include "engine/mesh/mesh_filter.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

class MeshColliders : public PhysicsTest {
protected:
    // Sets vertices but no triangles: the hull is built from the points alone.
    static Mesh& mesh(std::vector<Vector3> vertices) {
        Mesh& m = Mesh::create("points");
        m.setVertices(vertices);
        return m;
    }
    // A square pyramid: base 2 × 2 at y = 0, apex at y = 1, plus a point inside it.
    static Mesh& pyramid() { return mesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}, {0, 0.2f, 0}}); }
    // The filter has to be there before a collider is added, because MeshCollider and BoxCollider
    // take their mesh or size from it at that moment.
    static GameObject& withMesh(const char* name, Vector3 pos, Mesh& m) {
        auto& go = object(name, pos);
        go.addComponent<MeshFilter>().sharedMesh = Ref<Mesh>(&m);
        return go;
    }
};

TEST_F(MeshColliders, HullOfTheMeshVerticesIsHitExactly) {
    auto& go = withMesh("pyramid", {0, 0, 0}, pyramid());
    auto& c = go.addComponent<MeshCollider>();
    EXPECT_EQ(c.sharedMesh(), go.getComponent<MeshFilter>()->sharedMesh);  // taken from the filter
    ASSERT_TRUE(c.isInWorld());
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
    // From y = 5 down to the apex at y = 1. The inner point at y = 0.2 lies within the hull and
    // changes nothing.
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    // A slanted face: from (0, 0.5, 5) towards -z meets the face y = 1 - z at z = 0.5.
    ASSERT_TRUE(Physics::raycast({0, 0.5f, 5}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // The face satisfies y + z = 1, so its normal points equally along y and z.
    EXPECT_VEC3_NEAR(hit.normal, Vector3(0, 1, 1).normalized(), 1e-4f);
    // Scale stretches the hull per axis.
    go.transform().setLocalScale({1, 3, 1});
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
    // With a y scale of 3 the apex rises to 3, and 5 - 3 leaves 2. No frame runs in between, so
    // the query itself has to see the new scale.
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
    // Sphere cast and overlap against the hull.
    ASSERT_TRUE(Physics::sphereCast({0, 10, 0}, 0.5f, {0, -1, 0}, hit));  // meets the apex, now at y = 3
    EXPECT_NEAR(hit.distance, 10 - 3 - 0.5f, 1e-4f);
    EXPECT_VEC3_NEAR(hit.point, Vector3(0, 3, 0), 1e-4f);
    // The sphere's centre is 0.4 above the apex, less than its radius of 0.5. The next sphere is
    // as high as the apex but nearly 2 away from the hull.
    EXPECT_TRUE(Physics::checkSphere({0, 3.4f, 0}, 0.5f));
    EXPECT_FALSE(Physics::checkSphere({2, 3, 0}, 0.5f));
}

TEST_F(MeshColliders, FollowsChangesOfTheMesh) {
    Mesh& m = pyramid();
    auto& c = withMesh("pyramid", {0, 0, 0}, m).addComponent<MeshCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
    // Changes the same Mesh object in place, raising the apex from 1 to 2. After one frame the ray
    // from y = 5 must travel 3 instead of 4, without the collider being told.
    m.setVertices(std::vector<Vector3>{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}, {0, 0.2f, 0}});
    frames(1);
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-4f);
    EXPECT_TRUE(c.isInWorld());
}

TEST_F(MeshColliders, HullHasAtMostTheVertexLimit) {
    std::vector<Vector3> points;
    for (int i = 0; i < 2000; ++i) {
        // Spreads the points over a unit sphere: y goes in even steps from 0.9995 to -0.9995, `r`
        // is the radius of the circle at that height, and `t` turns around the y axis.
        const float t = static_cast<float>(i) * 2.39996f, y = 1 - 2 * (static_cast<float>(i) + 0.5f) / 2000;
        const float r = std::sqrt(1 - y * y);
        points.emplace_back(r * std::cos(t), y, r * std::sin(t));
    }
    auto& c = withMesh("ball", {0, 0, 0}, mesh(points)).addComponent<MeshCollider>();
    std::vector<Vector3> verts;
    std::vector<int> tris;
    c.appendWorldTriangles(verts, tris);
    // Every point lies on the sphere, so none can be left out as an inner one and the hull has to
    // be simplified to keep the limit. The lower bound makes sure that it still stays reasonably
    // round.
    EXPECT_GT(verts.size(), 20u);
    EXPECT_LE(verts.size(), size_t(MeshCollider::kVertexLimit));
    EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(MeshColliders, MeshesWithoutVolumeTakePartInNothing) {
    struct Case {
        const char* what;
        std::vector<Vector3> vertices;
    };
    const std::vector<Case> cases = {
        {"no vertices", {}},
        {"flat", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the log so that the single warning expected below belongs to this case alone.
        log.clear();
        auto& mc = withMesh("m", {0, 0, 0}, mesh(c.vertices)).addComponent<MeshCollider>();
        EXPECT_FALSE(mc.isInWorld());
        EXPECT_EQ(log.count(LogLevel::Warning), 1);
        destroyImmediate(&mc.gameObject());
    }
    // With neither a filter nor a mesh there is nothing to build, and the collider stays out of
    // the world.
    auto& none = object("none", {0, 0, 0}).addComponent<MeshCollider>();
    EXPECT_FALSE(none.isInWorld());
    auto& concave = withMesh("concave", {0, 0, 0}, pyramid()).addComponent<MeshCollider>();
    // The pyramid has volume and would do as a hull; clearing the convex flag is what takes the
    // collider out.
    concave.setConvex(false);
    EXPECT_FALSE(concave.isInWorld());
    EXPECT_TRUE(log.contains("only convex"));
}

TEST_F(MeshColliders, BodyWithAHullRestsOnTheFloor) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& go = withMesh("pyramid", {0, 3, 0}, pyramid());
    go.addComponent<MeshCollider>();
    auto& body = go.addComponent<Rigidbody>();
    // Three seconds are plenty for a fall of 3 and for settling. The mesh has its base at local y
    // = 0 and the floor its top at 0, so the object comes to rest at y = 0.
    frames(150);
    EXPECT_NEAR(go.transform().position().y, 0, 0.03f);
    EXPECT_TRUE(body.isSleeping() || body.velocity().magnitude() < 0.05f);
}

TEST_F(MeshColliders, BoxAddedToAMeshObjectTakesTheMeshBounds) {
    auto& go = withMesh("crate", {0, 0, 0}, mesh({{-1, 0, -0.5f}, {3, 2, 0.5f}, {0, 1, 0}}));
    auto& b = go.addComponent<BoxCollider>();
    // The vertices span -1 to 3, 0 to 2 and -0.5 to 0.5, which gives sizes 4, 2 and 1 around the
    // middle (1, 1, 0).
    EXPECT_VEC3_NEAR(b.size(), Vector3(4, 2, 1), 1e-6f);
    EXPECT_VEC3_NEAR(b.center(), Vector3(1, 1, 0), 1e-6f);
    // A clone keeps the size it has, and an object without a mesh gets the unit box.
    b.setSize({1, 1, 1});
    // The clone also has the mesh filter, so fitting it anew would give (4, 2, 1) again. The size
    // set by hand has to win.
    Ref<BoxCollider> copy = instantiate(Ref<BoxCollider>(&b));
    EXPECT_VEC3_NEAR(copy->size(), Vector3(1, 1, 1), 0);
    EXPECT_VEC3_NEAR(object("plain", {0, 0, 0}).addComponent<BoxCollider>().size(), Vector3(1, 1, 1), 0);
}

}  // namespace
