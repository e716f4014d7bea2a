// Colliders as data: loading, cloning, materials, bounds and surfaces.

#include "engine/physics/collider.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/instantiate.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using physics_test::PhysicsTest;

class Colliders : public PhysicsTest {
protected:
    // The asset root and cache outlast a test. Clearing the cache makes the prefab load from the
    // test data again instead of reusing one that an earlier test loaded.
    Colliders() {
        AssetDatabase::setRoot(GAME_TESTDATA_DIR);
        AssetDatabase::clearCache();
    }
};

// The expected numbers below mirror physics/collider_prefab.json, so the two must change together.
TEST_F(Colliders, LoadFromDataAndCloneWithTheirFields) {
    Ref<GameObject> prefab = AssetDatabase::loadPrefab("physics/collider_prefab.json");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
    Ref<GameObject> crate = instantiate(prefab, Vector3(0, 0, 10), Quaternion::identity());
    ASSERT_TRUE(crate);

    auto box = crate->getComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_VEC3_NEAR(box->size(), Vector3(2, 1, 1), 0);
    EXPECT_VEC3_NEAR(box->center(), Vector3(0, 0.5f, 0), 0);
    ASSERT_TRUE(box->material());
    EXPECT_FLOAT_EQ(box->material()->friction, 0.05f);
    EXPECT_FLOAT_EQ(box->material()->bounciness, 0.25f);
    EXPECT_TRUE(box->isInWorld());
    EXPECT_FALSE(crate->getComponent<SphereCollider>()->isInWorld());  // loaded switched off

    auto sensor = crate->transform().find("Sensor")->gameObject().getComponent<CapsuleCollider>();
    ASSERT_TRUE(sensor);
    EXPECT_TRUE(sensor->isTrigger());
    EXPECT_EQ(sensor->direction(), 2);
    auto walker = crate->transform().find("Walker")->gameObject().getComponent<CharacterController>();
    ASSERT_TRUE(walker);
    EXPECT_FLOAT_EQ(walker->slopeLimit(), 50);
    EXPECT_FLOAT_EQ(walker->stepOffset(), 0.4f);
    EXPECT_FLOAT_EQ(walker->skinWidth(), 0.05f);
    // The width of 0.6 is twice a radius of 0.3, and the height of 1.8 includes the rounded ends.
    EXPECT_VEC3_NEAR(walker->bounds().size(), Vector3(0.6f, 1.8f, 0.6f), 1e-5f);

    // A clone of the clone, elsewhere: its own colliders, in the world at its own place.
    Ref<GameObject> copy = instantiate(crate, Vector3(0, 0, -10), Quaternion::identity());
    RaycastHit hit;
    // The mask lets through layer 4 only, the layer of the crate's root. The copy's box is 1 deep
    // around z = -10, so its near face at -9.5 gives the distance of 9.5. The opposite ray must
    // still find the first crate.
    ASSERT_TRUE(Physics::raycast({0, 0.5f, 0}, {0, 0, -1}, hit, 100, 1 << 4));
    EXPECT_EQ(hit.gameObject(), copy.get());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    ASSERT_TRUE(Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 100, 1 << 4));
    EXPECT_EQ(hit.gameObject(), crate.get());
    // The template itself is in no running scene and takes part in nothing.
    EXPECT_FALSE(prefab->getComponent<BoxCollider>()->isInWorld());
}

TEST_F(Colliders, BoundsAndSurfaceFollowTheShape) {
    auto& c = object("capsule", {1, 2, 3}).addComponent<CapsuleCollider>();
    c.setRadius(0.5f);
    c.setHeight(4);
    c.setDirection(0);
    // Direction 0 lays the capsule along x, so the height of 4 takes the x scale of 1. The radius
    // takes the larger of the y and z scales: 0.5 * 2 = 1, hence 2 across in both y and z.
    c.transform().setLocalScale({1, 2, 1});
    EXPECT_VEC3_NEAR(c.bounds().center, Vector3(1, 2, 3), 1e-5f);
    EXPECT_VEC3_NEAR(c.bounds().size(), Vector3(4, 2, 2), 1e-5f);  // radius scaled by the larger cross scale

    auto& b = box("box", {0, 0, 0}, {2, 2, 2});
    std::vector<Vector3> verts;
    std::vector<int> tris;
    b.appendWorldTriangles(verts, tris);
    ASSERT_EQ(verts.size(), 8u);
    // Six faces of two triangles with three indices each make 36, sharing the eight corners.
    ASSERT_EQ(tris.size(), 36u);
    // Outward winding: every triangle's normal points away from the centre.
    for (size_t i = 0; i < tris.size(); i += 3) {
        const Vector3 a = verts[size_t(tris[i])], p = verts[size_t(tris[i + 1])], q = verts[size_t(tris[i + 2])];
        // The sum of the corners is three times the triangle's middle. As the box is centred on
        // the origin, that sum points outwards, and a positive dot product means the normal does
        // too. Moving the box would break this check.
        EXPECT_GT(Vector3::dot(Vector3::cross(p - a, q - a), a + p + q), 0.0f);
    }
    b.setEnabled(false);
    // The call appends to what is there, so old vertices have to go first for the empty check to
    // mean anything. A disabled collider adds none and reports bounds of zero size.
    verts.clear();
    b.appendWorldTriangles(verts, tris);
    EXPECT_TRUE(verts.empty());
    EXPECT_VEC3_NEAR(b.bounds().size(), Vector3::zero(), 0);
}

}  // namespace
