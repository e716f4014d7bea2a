// The preview that spreads part objects apart.

#include <gtest/gtest.h>

#include "dismemberment/MeshParts.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/primitives.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Rendvane;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

using MeshPartsTest = testing_support::EngineTest;

// Makes cubes whose offset lies in the vertices while the object stays at the origin, then checks
// how far the preview moves them. ApplySeperation measures each part's distance by its mesh, finds
// the largest per axis and scales the movement by it.
GameObject& part(Vector3 meshOffset, bool rendered = true) {
    GameObject& o = GameObject::create("part");
    if (rendered) {
        engine::Mesh& mesh = engine::Mesh::create();
        // The primitive is copied first, so that shifting vertices leaves the shared cube as it
        // is.
        mesh.copyFrom(*engine::primitiveMesh(engine::PrimitiveType::Cube));
        std::vector<Vector3> v = mesh.vertices();
        for (Vector3& p : v) p += meshOffset;
        mesh.setVertices(v);
        o.addComponent<engine::MeshFilter>().sharedMesh = mesh;
        o.addComponent<engine::MeshRenderer>();
    }
    return o;
}

TEST_F(MeshPartsTest, PartsMoveOutwardsAlongXAndTheWayYPoints) {
    MeshParts& preview = GameObject::create("preview").addComponent<MeshParts>();
    GameObject& left = part({-2, 1, 0});
    GameObject& right = part({1, -4, 0});
    preview.meshParts = {Ref(&left), Ref(&right)};
    preview.seperationDirection = {3, 1};
    preview.seperationSlider = 1;
    preview.ApplySeperation();
    EXPECT_FLOAT_EQ(preview.maxDistanceX, 2);
    EXPECT_FLOAT_EQ(preview.maxDistanceY, 4);
    // In x the offset keeps its sign: -2 / 2 * 3 = -3. In y its size alone counts: 1 / 4 * 1 =
    // 0.25.
    EXPECT_VEC3_NEAR(left.transform().localPosition(), Vector3(-3, 0.25f, 0), 1e-5f);
    // The mesh lies at y = -4 and yet the part moves up by 4 / 4 * 1 = 1, as the direction's y is
    // positive.
    EXPECT_VEC3_NEAR(right.transform().localPosition(), Vector3(1.5f, 1, 0), 1e-5f);
}

TEST_F(MeshPartsTest, AnAxisWithoutDistanceDoesNotMove) {
    MeshParts& preview = GameObject::create("preview").addComponent<MeshParts>();
    GameObject& centred = part({0, 0, 0});
    preview.meshParts = {Ref(&centred)};
    preview.seperationSlider = 1;
    preview.ApplySeperation();
    // Both largest distances are zero here, and a plain division by them would give NaN.
    EXPECT_TRUE(centred.transform().localPosition().isFinite());
    EXPECT_EQ(centred.transform().localPosition(), Vector3::zero());
}

}  // namespace
