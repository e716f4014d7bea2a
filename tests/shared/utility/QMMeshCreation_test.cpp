// Procedural rectangles and circles: vertices, texture coordinates, and faces towards their normals.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/mesh/mesh.h"
#include "shared/utility/QMMeshCreation.h"
#include "tests/support/engine_test.h"

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using Quillmarsh::Shared::Utility::QMEnums;
using Quillmarsh::Shared::Utility::QMMeshCreation;

namespace {

// The face normal of triangle t under the engine's winding: cross(b - a, c - a), normalised.
Vector3 faceNormal(const Mesh& m, size_t t) {
    // The index list is fetched once as a local copy. Triangle t occupies entries 3t to 3t + 2, so
    // t must be below triangles().size() / 3; nothing here checks that.
    const std::vector<int> tris = m.triangles();
    const Vector3 a = m.vertices()[size_t(tris[3 * t])], b = m.vertices()[size_t(tris[3 * t + 1])],
                  c = m.vertices()[size_t(tris[3 * t + 2])];
    return Vector3::cross(b - a, c - a).normalized();
}

class QMMeshCreationTest : public testing_support::EngineTest {};

TEST_F(QMMeshCreationTest, EveryRectangleFacesAlongItsNormal) {
    struct Case {
        QMEnums::Axis axis;
        Vector3 normal;
        Vector3 corner3;  // vertex 3, for width 2 and length 4
    };
    const Case cases[] = {
        {QMEnums::Axis::Z, {0, 1, 0}, {1, 0, 2}},
        {QMEnums::Axis::Y, {0, 0, 1}, {1, 2, 0}},
        {QMEnums::Axis::X, {1, 0, 0}, {0, 1, 2}},
    };
    // The rectangle is centred on the origin, so vertex 3 lies at half of each size: 1 for width 2
    // and 2 for length 4. Width runs along X for Axis::Z and Axis::Y but along Y for Axis::X,
    // which is why that corner is (0, 1, 2).
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        Mesh& m = Mesh::create();
        QMMeshCreation::Rectangle(m, 2, 4, c.axis, {0, 1}, {0, 1});
        ASSERT_EQ(m.vertexCount(), 4);
        EXPECT_VEC3_NEAR(m.vertices()[3], c.corner3, 0);
        // Both triangles are checked, since one of them wound the other way would leave half the
        // rectangle facing backwards while the stored normals still looked right.
        EXPECT_VEC3_NEAR(faceNormal(m, 0), c.normal, 1e-6f);
        EXPECT_VEC3_NEAR(faceNormal(m, 1), c.normal, 1e-6f);
        EXPECT_VEC3_NEAR(m.normals()[0], c.normal, 0);  // kept, not recomputed
        EXPECT_EQ(m.tangents().size(), 4u);
        EXPECT_EQ(m.indexFormat(), engine::IndexFormat::UInt16);
    }
}

TEST_F(QMMeshCreationTest, RectangleTextureRangesRunAcrossTheWidthAndAlongTheLength) {
    Mesh& unset = Mesh::create();
    // A range of {0, 0} counts as unset and gives the full 0 to 1 range, not a texture squeezed to
    // a single point.
    QMMeshCreation::Rectangle(unset, 1, 1, QMEnums::Axis::Z, {0, 0}, {0, 0});
    EXPECT_EQ(unset.uv(0), (std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    Mesh& repeated = Mesh::create();
    QMMeshCreation::Rectangle(repeated, 1, 1, QMEnums::Axis::Z, {0, 2}, {0, 1});
    // Vertices run across the width first and then along the length, so doubling the first range
    // changes only the x of vertices 1 and 3.
    EXPECT_EQ(repeated.uv(0), (std::vector<Vector2>{{0, 0}, {2, 0}, {0, 1}, {2, 1}}));
}

TEST_F(QMMeshCreationTest, CircleRimCountsFollowTheDegreesAndTheFanFacesUp) {
    struct Case {
        int resolution;
        float degrees;
        int vertices, triangles;
    };
    // A full circle of 8 has 9 rim vertices (the ends at one place); half of it floor(4.5) = 4.
    const Case cases[] = {{8, 360, 10, 8}, {8, 180, 5, 3}, {8, 45, 1, 0}, {0, 360, 1, 0}, {8, -90, 1, 0}};
    // The vertex counts include one vertex besides the rim: 9 + 1 = 10 for the full circle and 4 +
    // 1 = 5 for half. A rim of n vertices gives n - 1 triangles. At 45 degrees floor(9 / 8) = 1
    // rim vertex cannot form a triangle, so a single vertex is expected, as for zero resolution or
    // negative degrees.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Mesh& m = Mesh::create();
        QMMeshCreation::Circle(m, 2, c.resolution, c.degrees, 0.5f, 0);
        EXPECT_EQ(m.vertexCount(), c.vertices);
        EXPECT_EQ(m.triangles().size(), size_t(3 * c.triangles));
        // A rim with fewer than two vertices has no step between its ends, and a division by that
        // missing step would show up here as NaN or infinity.
        for (const Vector3& v : m.vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
        for (size_t t = 0; t < size_t(c.triangles); ++t) EXPECT_VEC3_NEAR(faceNormal(m, t), Vector3(0, 1, 0), 1e-5f);
    }
    // The rim runs from rotationY towards +X, both ends included.
    Mesh& half = Mesh::create();
    QMMeshCreation::Circle(half, 2, 8, 180, 0.5f, 0);
    EXPECT_VEC3_NEAR(half.vertices()[1], Vector3(0, 0, 2), 1e-6f);
    // The four rim vertices are indexes 1 to 4 and lie 60 degrees apart, so the last one falls
    // exactly on the 180 degree end at -Z.
    EXPECT_VEC3_NEAR(half.vertices()[4], Vector3(0, 0, -2), 1e-5f);
    EXPECT_NEAR(half.uv(0)[1].y, 1.0f, 1e-6f);
    EXPECT_VEC3_NEAR(half.normals()[2], Vector3(0, 1, 0), 1e-5f);
}

}  // namespace
