// Mesh data: streams, sub-meshes, index formats, explicit layouts, combining, recalculation and the
// refusal of bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/mesh/mesh.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/primitives.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_objects.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

using MeshTest = testing_support::EngineTest;

// Two quads side by side in the XZ plane, each a sub-mesh whose indexes are relative to its base vertex.
Mesh& twoQuads() {
    // Vertices 0 to 3 span x from 0 to 1, vertices 4 to 7 span x from 2 to 3, and both quads span
    // z from 0 to 1. The bounds expected in the tests follow from this.
    Mesh& m = Mesh::create("twoQuads");
    m.setVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 0}, {3, 0, 0}, {2, 0, 1}, {3, 0, 1}});
    m.setSubMeshCount(2);
    m.setTriangles(std::vector<int>{2, 1, 0, 1, 2, 3}, 0);
    // The indexes are passed as absolute vertex numbers with 4 as the base vertex, and are stored
    // with it subtracted: 6, 5, 4 become 2, 1, 0.
    m.setTriangles(std::vector<int>{6, 5, 4, 5, 6, 7}, 1, true, 4);
    return m;
}

// The streams are set together on one mesh, so one that overwrites or shifts another would show
// when all are read back. Channels 0, 2 and 7 use two, three and four components and leave gaps
// between them.
TEST_F(MeshTest, EveryStreamAndSubMeshRoundTrips) {
    Mesh& m = twoQuads();
    const std::vector<Vector3> normals(8, Vector3::up());
    const std::vector<Vector4> tangents(8, Vector4(1, 0, 0, -1));
    std::vector<Color> colors;
    std::vector<Vector2> uv0;
    std::vector<Vector3> uv2;
    std::vector<Vector4> uv7;
    std::vector<BoneWeight> weights;
    // The values depend on the vertex number, so data read with a wrong stride or offset would not
    // match.
    for (int i = 0; i < 8; ++i) {
        const float f = static_cast<float>(i);
        colors.emplace_back(f / 8, 0.5f, 1, 1);
        uv0.emplace_back(f, -f);
        uv2.emplace_back(f, 2 * f, 3 * f);
        uv7.emplace_back(f, 1, 2, 3);
        BoneWeight w;
        // The weights add up to 1 and the bone indexes are 0 or 1, within the two bind poses.
        w.weight0 = 0.75f, w.weight1 = 0.25f, w.boneIndex0 = i % 2, w.boneIndex1 = 1;
        weights.push_back(w);
    }
    const std::vector<Matrix4x4> bindposes{Matrix4x4::translate({0, -1, 0}), Matrix4x4::scale({2, 2, 2})};
    m.setNormals(normals);
    m.setTangents(tangents);
    m.setColors(colors);
    m.setUVs(0, std::span<const Vector2>(uv0));
    m.setUVs(2, std::span<const Vector3>(uv2));
    m.setUVs(7, std::span<const Vector4>(uv7));
    m.setBoneWeights(weights);
    m.setBindposes(bindposes);
    EXPECT_EQ(log.count(LogLevel::Error), 0);

    EXPECT_EQ(m.normals(), normals);
    EXPECT_EQ(m.tangents(), tangents);
    EXPECT_EQ(m.colors(), colors);
    EXPECT_EQ(m.uv(0), uv0);
    std::vector<Vector3> back2;
    m.getUVs(2, back2);
    EXPECT_EQ(back2, uv2);
    std::vector<Vector4> back7;
    m.getUVs(7, back7);
    EXPECT_EQ(back7, uv7);
    EXPECT_EQ(m.uvDimension(0), 2);
    EXPECT_EQ(m.uvDimension(2), 3);
    // A channel that was not set has dimension 0, even though channels on both sides of it are in
    // use.
    EXPECT_EQ(m.uvDimension(1), 0);
    EXPECT_EQ(m.boneWeights(), weights);
    // The size is asserted first, because the next line indexes the second element.
    ASSERT_EQ(m.bindposes().size(), 2u);
    EXPECT_EQ(m.bindposes()[1].m[0], 2.0f);

    ASSERT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.getTriangles(1), (std::vector<int>{6, 5, 4, 5, 6, 7}));
    // With false the base vertex is not added, so the stored values appear: 6 - 4 = 2 and so on.
    EXPECT_EQ(m.getTriangles(1, false), (std::vector<int>{2, 1, 0, 1, 2, 3}));
    // All sub-meshes are joined in order with their base vertices applied, so the result indexes
    // the vertex list directly.
    EXPECT_EQ(m.triangles(), (std::vector<int>{2, 1, 0, 1, 2, 3, 6, 5, 4, 5, 6, 7}));
    const SubMeshDescriptor d = m.getSubMesh(1);
    // The second range starts after the 6 indexes of the first. firstVertex is the lowest vertex
    // in use, counted from the start of the vertex list and not from the base vertex.
    EXPECT_EQ(d.indexStart, 6);
    EXPECT_EQ(d.indexCount, 6);
    EXPECT_EQ(d.baseVertex, 4);
    EXPECT_EQ(d.firstVertex, 4);
    EXPECT_EQ(d.vertexCount, 4);
    EXPECT_VEC3_NEAR(d.bounds.center, Vector3(2.5f, 0, 0.5f), 1e-6f);
    EXPECT_VEC3_NEAR(m.bounds().size(), Vector3(3, 0, 1), 1e-6f);

    // Replacing the first sub-mesh keeps the second one's triangles and moves its range.
    m.setTriangles(std::vector<int>{0, 2, 1}, 0);
    // The first sub-mesh shrank from 6 to 3 indexes, so the second range starts at 3. A stale
    // start would read past the joined index data.
    EXPECT_EQ(m.getSubMesh(1).indexStart, 3);
    EXPECT_EQ(m.getTriangles(1), (std::vector<int>{6, 5, 4, 5, 6, 7}));

    // A copy carries everything.
    Mesh& copy = Mesh::create("copy");
    // Checking the base vertex after the copy matters because the joined triangles alone would
    // look the same had the indexes been stored as absolute numbers.
    copy.copyFrom(m);
    EXPECT_EQ(copy.triangles(), m.triangles());
    EXPECT_EQ(copy.uv(0), uv0);
    EXPECT_EQ(copy.boneWeights(), weights);
    EXPECT_EQ(copy.getSubMesh(1).baseVertex, 4);

    // So does a copy through reflection.
    Mesh& reflected = Mesh::create("reflected");
    copyFields(reflected, m);
    EXPECT_EQ(reflected.triangles(), m.triangles());
    EXPECT_EQ(reflected.tangents(), tangents);
    reflected.getUVs(2, back2);
    EXPECT_EQ(back2, uv2);
    // Elements 12 to 14 hold the translation, so the move by -1 in y is found in element 13.
    EXPECT_EQ(reflected.bindposes()[0].m[13], -1.0f);
    EXPECT_EQ(reflected.getVertexAttributes(), m.getVertexAttributes());
}

// Each case runs on a fresh mesh, so one refusal cannot hide another. The state is recorded before
// the call and compared after it, down to the version number: a refused call must not even count
// as a change.
TEST_F(MeshTest, BadInputIsRefusedWithAMessageAndChangesNothing) {
    struct Case {
        const char* what;
        void (*apply)(Mesh&);
        const char* message;
    };
    // With 8 vertices the valid indexes are 0 to 7, so 8 is the first one refused. Vertices are
    // checked in the other direction as well: cutting them to 4 is refused while the triangles
    // still refer to vertex 7.
    const Case cases[] = {
        {"index beyond the vertex count", [](Mesh& m) { m.setTriangles(std::vector<int>{0, 1, 8}, 0); }, "beyond the vertex count 8"},
        {"negative index", [](Mesh& m) { m.setTriangles(std::vector<int>{0, -1, 2}); }, "beyond the vertex count"},
        {"partial triangle", [](Mesh& m) { m.setTriangles(std::vector<int>{0, 1}, 0); }, "whole primitives"},
        {"missing sub-mesh", [](Mesh& m) { m.setTriangles(std::vector<int>{0, 1, 2}, 5); }, "sub-mesh 5 does not exist"},
        {"short normals", [](Mesh& m) { m.setNormals(std::vector<Vector3>(5)); }, "5 normals for 8 vertices"},
        {"long uvs", [](Mesh& m) { m.setUVs(0, std::span<const Vector2>(std::vector<Vector2>(9))); }, "9 texture coordinates"},
        {"short bone weights", [](Mesh& m) { m.setBoneWeights(std::vector<BoneWeight>(3)); }, "3 bone weights"},
        {"NaN vertex",
         [](Mesh& m) {
             std::vector<Vector3> v(8);
             // The NaN stands at position 3, and the message must name that position, not just
             // refuse the array.
             v[3].y = std::numeric_limits<float>::quiet_NaN();
             m.setVertices(v);
         },
         "vertex 3 is not a finite position"},
        {"fewer vertices than the indexes need", [](Mesh& m) { m.setVertices(std::vector<Vector3>(4)); }, "refer beyond 4 vertices"},
        {"channel 8", [](Mesh& m) { m.setUVs(8, std::span<const Vector2>(std::vector<Vector2>(8))); }, "texture channel 8"},
        {"blend shape of the wrong length", [](Mesh& m) { m.addBlendShapeFrame("smile", 1, std::vector<Vector3>(2)); }, "2 position deltas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh& m = twoQuads();
        // A texture channel is filled beforehand so that the refused calls have something to
        // spoil: it must keep its 8 entries after the attempt with 9.
        m.setUVs(0, std::span<const Vector2>(std::vector<Vector2>(8, Vector2(0.5f, 0.5f))));
        const uint64_t version = m.version();
        const std::vector<Vector3> vertices = m.vertices();
        const std::vector<int> triangles = m.triangles();
        // Messages from building the mesh are dropped, so the expected text must come from the
        // call under test.
        log.clear();
        c.apply(m);
        EXPECT_TRUE(log.contains(c.message)) << testing::PrintToString(testing_support::texts(log));
        EXPECT_TRUE(log.contains("Mesh 'twoQuads'"));
        EXPECT_EQ(m.version(), version);
        EXPECT_EQ(m.vertices(), vertices);
        EXPECT_EQ(m.triangles(), triangles);
        // The mesh had no normals or bone weights before the call, so an empty result shows that a
        // refused stream leaves no partial data.
        EXPECT_TRUE(m.normals().empty());
        EXPECT_EQ(m.uv(0).size(), 8u);
        EXPECT_TRUE(m.boneWeights().empty());
        EXPECT_EQ(m.blendShapeCount(), 0);
    }
}

// The mesh has 70000 vertices, so index 66000 is valid as a vertex number and only the 16-bit
// format, which ends at 65535, can refuse it.
TEST_F(MeshTest, ASixteenBitMeshRefusesIndexesAbove65535) {
    Mesh& m = Mesh::create("big");
    std::vector<Vector3> v(70000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = {static_cast<float>(i), static_cast<float>(i % 7), 0};
    m.setVertices(v);
    ASSERT_EQ(m.indexFormat(), IndexFormat::UInt16);
    m.setTriangles(std::vector<int>{0, 1, 66000});
    EXPECT_TRUE(log.contains("does not fit the 16-bit index format"));
    EXPECT_TRUE(m.triangles().empty());

    // A base vertex brings large indexes into 16-bit range.
    m.setTriangles(std::vector<int>{66000, 66001, 66002}, 0, true, 65000);
    // Stored relative to 65000 the indexes are 1000, 1001 and 1002, which fit. Reading adds the
    // base again and returns the large numbers.
    EXPECT_EQ(m.getTriangles(0), (std::vector<int>{66000, 66001, 66002}));

    // The format has to be widened before the triangles are assigned again, because indexes are
    // checked against the current format.
    m.setIndexFormat(IndexFormat::UInt32);
    m.setTriangles(std::vector<int>{0, 1, 66000});
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 66000}));
    log.clear();
    // Going back to 16 bits is refused while index 66000 is stored; the format stays as it was
    // instead of cutting the value short.
    m.setIndexFormat(IndexFormat::UInt16);
    EXPECT_TRUE(log.contains("does not fit 16 bits"));
    EXPECT_EQ(m.indexFormat(), IndexFormat::UInt32);
}

#pragma pack(push, 1)
// The members must keep the order and types of the layout in the test below, since the records are
// handed over as raw bytes. Packed, the offsets are 0, 12, 24 and 28.
struct ColouredVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};
#pragma pack(pop)
// 12 + 12 + 4 + 8 bytes. Any padding would break both the stride check and the byte comparison, so
// it stops the build here.
static_assert(sizeof(ColouredVertex) == 36);

TEST_F(MeshTest, AnExplicitLayoutReadsBackByAttribute) {
    // All attributes lie in stream 0, one after the other in this order. The layout gives no
    // offsets; they follow from the sizes of the attributes before.
    const VertexAttributeDescriptor layout[] = {
        {VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0},
        {VertexAttribute::Normal, VertexAttributeFormat::Float32, 3, 0},
        {VertexAttribute::Color, VertexAttributeFormat::UNorm8, 4, 0},
        {VertexAttribute::TexCoord0, VertexAttributeFormat::Float32, 2, 0},
    };
    const std::vector<ColouredVertex> records{
        {{0, 0, 0}, {0, 1, 0}, {255, 0, 0, 255}, {0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 255, 0, 128}, {1, 0}},
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 255, 0}, {0, 1}},
    };
    Mesh& m = Mesh::create("explicit");
    // The parameters fix the vertex count and layout first. The data call is then checked against
    // them, so the two cannot be swapped.
    m.setVertexBufferParams(3, layout);
    m.setVertexBufferData(records, 0, 0, 3);
    // The index buffer follows the same pattern, and comes after the vertices because index values
    // are checked against the vertex count.
    m.setIndexBufferParams(3, IndexFormat::UInt32);
    m.setIndexBufferData(std::vector<uint32_t>{2, 1, 0}, 0, 0, 3);
    m.setSubMeshCount(1);
    // Three indexes from position 0. The bounds are not filled in here, yet the check below
    // expects a size of (1, 0, 1), so setSubMesh works them out from the vertices.
    SubMeshDescriptor d(0, 3);
    d.vertexCount = 3;
    m.setSubMesh(0, d);
    EXPECT_EQ(log.count(LogLevel::Error), 0) << testing::PrintToString(testing_support::texts(log));

    EXPECT_EQ(m.vertexCount(), 3);
    EXPECT_EQ(m.vertices()[1], Vector3(1, 0, 0));
    EXPECT_EQ(m.normals()[2], Vector3(0, 1, 0));
    // The normalised bytes come back unchanged, including the alpha of 128.
    EXPECT_EQ(m.colors32()[1], (Color32{0, 255, 0, 128}));
    EXPECT_EQ(m.uv(0)[2], Vector2(0, 1));
    EXPECT_EQ(m.triangles(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(m.indexFormat(), IndexFormat::UInt32);
    EXPECT_EQ(m.getSubMesh(0).vertexCount, 3);
    EXPECT_VEC3_NEAR(m.getSubMesh(0).bounds.size(), Vector3(1, 0, 1), 1e-6f);
    EXPECT_EQ(m.getVertexBufferStride(0), 36);
    EXPECT_EQ(m.getVertexAttributeFormat(VertexAttribute::Color), VertexAttributeFormat::UNorm8);
    EXPECT_EQ(m.getVertexAttributeDimension(VertexAttribute::TexCoord0), 2);
    EXPECT_FALSE(m.hasVertexAttribute(VertexAttribute::Tangent));
    EXPECT_EQ(m.getVertexAttributes(), std::vector<VertexAttributeDescriptor>(std::begin(layout), std::end(layout)));
    const std::vector<uint8_t> bytes = m.getVertexBufferData(0);
    ASSERT_EQ(bytes.size(), sizeof(ColouredVertex) * 3);
    // A byte comparison is valid because the packed record has no padding with undefined content.
    EXPECT_EQ(std::memcmp(bytes.data(), records.data(), bytes.size()), 0);

    // A record that is not the layout's size, an index past the vertex buffer, and a layout without
    // positions are refused.
    log.clear();
    const std::vector<float> floats(9, 0.0f);
    // The 9 floats add up to 36 bytes, as much as one vertex, but each element passed is only 4
    // bytes. The size of the element is what is compared with the stride.
    m.setVertexBufferData(floats, 0, 0, 9);
    EXPECT_TRUE(log.contains("does not match stream 0's layout of 36 bytes"));
    m.setIndexBufferData(std::vector<uint32_t>{3}, 0, 0, 1);
    EXPECT_TRUE(log.contains("index value 3 is beyond the vertex count 3"));
    const VertexAttributeDescriptor noPosition[] = {{VertexAttribute::Normal, VertexAttributeFormat::Float32, 3, 0}};
    // A refused layout must leave the former one and its data in place, which the last two checks
    // confirm.
    m.setVertexBufferParams(3, noPosition);
    EXPECT_TRUE(log.contains("must contain positions"));
    EXPECT_EQ(m.triangles(), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(m.colors32()[1], (Color32{0, 255, 0, 128}));
}

// The two entries differ on purpose: one has normals and no colours, the other colours and no
// normals. The merged mesh needs both streams, so the gaps must be filled with default values.
TEST_F(MeshTest, CombiningMovesPositionsAsPointsAndNormalsAsDirections) {
    Mesh& a = twoQuads();
    a.recalculateNormals();
    Mesh& tri = Mesh::create("tri");
    tri.setVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    tri.setTriangles(std::vector<int>{0, 1, 2});
    tri.setColors(std::vector<Color>(3, Color::red()));
    // The turn by 90 degrees about Z takes +X to +Y, and the move then raises the result by 5.
    const Matrix4x4 turn = Matrix4x4::TRS({0, 5, 0}, Quaternion::euler(0, 0, 90), Vector3::one());
    // Only sub-mesh 1 of the quads is taken, so its base vertex has to be accounted for in the
    // merged indexes.
    const CombineInstance entries[] = {{a, 1, Matrix4x4::identity()}, {tri, 0, turn}};

    Mesh& merged = Mesh::create("merged");
    merged.combineMeshes(entries, true);
    // All 8 vertices of the quads are copied although only 4 are used by the chosen sub-mesh, plus
    // the 3 of the triangle.
    EXPECT_EQ(merged.vertexCount(), 11);
    ASSERT_EQ(merged.subMeshCount(), 1);
    // The first entry's sub-mesh 1 (base vertex 4), then the triangle raised by a's 8 vertices.
    EXPECT_EQ(merged.triangles(), (std::vector<int>{6, 5, 4, 5, 6, 7, 8, 9, 10}));
    // The triangle's last corner (1,0,0) turns to (0,1,0) and is raised by 5 to (0,6,0).
    EXPECT_VEC3_NEAR(merged.vertices()[10], Vector3(0, 6, 0), 1e-5f);
    EXPECT_VEC3_NEAR(merged.normals()[0], Vector3(0, 1, 0), 1e-5f);
    EXPECT_VEC3_NEAR(merged.normals()[8], Vector3::zero(), 1e-6f);  // the triangle had none
    // The quads have no colours, so their vertices are filled with white, while the triangle keeps
    // its red.
    EXPECT_EQ(merged.colors()[0], Color::white());
    EXPECT_EQ(merged.colors()[9], Color::red());

    Mesh& separate = Mesh::create("separate");
    separate.combineMeshes(entries, false);
    // Each entry keeps its own sub-mesh, but they share one vertex list, so the triangle's indexes
    // still start at 8.
    ASSERT_EQ(separate.subMeshCount(), 2);
    EXPECT_EQ(separate.getTriangles(1), (std::vector<int>{8, 9, 10}));

    // Normals turn with the matrix but do not move.
    a.setNormals(std::vector<Vector3>(8, Vector3::right()));
    const CombineInstance turned[] = {{a, 0, turn}};
    separate.combineMeshes(turned, false);
    EXPECT_VEC3_NEAR(separate.normals()[0], Vector3(0, 1, 0), 1e-5f);

    // Combining nothing is allowed. It empties the mesh, which held vertices from the call before,
    // and leaves one sub-mesh without triangles.
    separate.combineMeshes({}, false);
    EXPECT_EQ(separate.vertexCount(), 0);
    EXPECT_EQ(separate.subMeshCount(), 1);
    EXPECT_TRUE(separate.triangles().empty());
}

TEST_F(MeshTest, RecalculatedNormalsFollowTheWindingAndTriangleArea) {
    // The same winding as a rectangle in XZ that is meant to face up, and a fan in XZ whose rim turns
    // from +Z towards +X.
    Mesh& rect = Mesh::create("rect");
    rect.setVertices(std::vector<Vector3>{{-1, 0, -2}, {1, 0, -2}, {-1, 0, 2}, {1, 0, 2}});
    // For the first triangle, the edges from vertex 2 are (2,0,-4) to vertex 1 and (0,0,-4) to
    // vertex 0. Their cross product is (0,8,0), which points up.
    rect.setTriangles(std::vector<int>{2, 1, 0, 1, 2, 3});
    rect.recalculateNormals();
    for (const Vector3& n : rect.normals()) EXPECT_VEC3_NEAR(n, Vector3::up(), 1e-6f);

    Mesh& fan = Mesh::create("fan");
    fan.setVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {0.7071f, 0, 0.7071f}, {1, 0, 0}});
    // The centre is shared by both triangles, and since each faces up, so must its combined
    // normal.
    fan.setTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
    fan.recalculateNormals();
    EXPECT_VEC3_NEAR(fan.normals()[0], Vector3::up(), 1e-6f);

    // Vertex 0 is shared by a large triangle facing up and a small one facing +X.
    Mesh& corner = Mesh::create("corner");
    corner.setVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 3}, {3, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}});
    corner.setTriangles(std::vector<int>{0, 1, 2, 0, 3, 4});
    corner.recalculateNormals();
    // The cross product of two edges has twice the triangle's area as its length: (0,9,0) for the
    // large triangle and (1,0,0) for the small one. They are added before normalising, so the
    // large one counts nine times as much.
    const Vector3 expected = (Vector3(0, 9, 0) + Vector3(1, 0, 0)).normalized();
    EXPECT_VEC3_NEAR(corner.normals()[0], expected, 1e-5f);
    // Nothing is added up for this vertex, so its normal stays zero; dividing by its length would
    // give NaN.
    EXPECT_VEC3_NEAR(corner.normals()[5], Vector3::zero(), 0.0f);  // used by no triangle
}

TEST_F(MeshTest, TangentsFollowTheFirstTextureChannel) {
    Mesh& rect = Mesh::create("rect");
    rect.setVertices(std::vector<Vector3>{{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}});
    rect.setUVs(0, std::span<const Vector2>(std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    rect.setTriangles(std::vector<int>{2, 1, 0, 1, 2, 3});
    // Called before there are normals on purpose: the call must be refused with a message and
    // leave no tangents behind. The order that works is normals first, then tangents, as below.
    rect.recalculateTangents();
    EXPECT_TRUE(log.contains("tangents need normals"));
    EXPECT_TRUE(rect.tangents().empty());
    rect.recalculateNormals();
    rect.recalculateTangents();
    for (const Vector4& t : rect.tangents()) {
        // The u coordinate grows with x, so the tangent runs along +X.
        EXPECT_VEC3_NEAR(Vector3(t), Vector3::right(), 1e-5f);
        // v runs along +Z while cross(normal, tangent) points along -Z.
        EXPECT_EQ(t.w, -1.0f);
    }
}

// Frames added under one name form a single shape, and shapes are numbered in the order in which
// their names first appear.
TEST_F(MeshTest, BlendShapeFramesRoundTrip) {
    Mesh& m = twoQuads();
    const std::vector<Vector3> up(8, Vector3::up()), side(8, Vector3::right());
    m.addBlendShapeFrame("raise", 50, up);
    m.addBlendShapeFrame("raise", 100, side, up, side);
    // The last frame of this shape has weight 100, so 80 is refused. The frame count of 2 below
    // shows that it was not inserted.
    m.addBlendShapeFrame("raise", 80, up);
    EXPECT_TRUE(log.contains("frame weights must increase"));
    // The rule of increasing weights applies within one shape, so a new name may start at any
    // point, here at 100.
    m.addBlendShapeFrame("other", 100, side);
    ASSERT_EQ(m.blendShapeCount(), 2);
    EXPECT_EQ(m.getBlendShapeIndex("other"), 1);
    EXPECT_EQ(m.getBlendShapeIndex("none"), -1);
    EXPECT_EQ(m.getBlendShapeFrameCount(0), 2);
    EXPECT_EQ(m.getBlendShapeFrameWeight(0, 1), 100.0f);
    std::vector<Vector3> dv, dn, dt;
    m.getBlendShapeFrameVertices(0, 0, dv, dn, dt);
    EXPECT_EQ(dv, up);
    // The first frame was given positions only; its normals come back as 8 zero vectors rather
    // than as an empty list.
    EXPECT_EQ(dn, std::vector<Vector3>(8));
    m.getBlendShapeFrameVertices(0, 1, dv, dn, dt);
    EXPECT_EQ(dn, up);
    EXPECT_EQ(dt, side);
    // The frames are 0 and 1, so 2 is out of range. dv still held 8 entries from the call before
    // and has to be emptied, or the caller would take them for the frame's data.
    m.getBlendShapeFrameVertices(0, 2, dv, dn, dt);
    EXPECT_TRUE(dv.empty());
}

TEST_F(MeshTest, BuiltinPrimitivesFaceOutwards) {
    for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                               PrimitiveType::Plane, PrimitiveType::Quad}) {
        SCOPED_TRACE(std::string(primitivePath(type)));
        const Ref<Mesh> mesh = primitiveMesh(type);
        ASSERT_TRUE(mesh);
        // Callers get the same shared mesh each time, so changing it in place would affect all its
        // users.
        EXPECT_EQ(primitiveMesh(type), mesh);  // one shared mesh
        EXPECT_EQ(mesh->normals().size(), static_cast<size_t>(mesh->vertexCount()));
        EXPECT_EQ(mesh->tangents().size(), static_cast<size_t>(mesh->vertexCount()));
        const std::vector<int> tris = mesh->triangles();
        ASSERT_FALSE(tris.empty());
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        for (size_t i = 0; i < tris.size(); i += 3) {
            const Vector3 a = v[static_cast<size_t>(tris[i])], b = v[static_cast<size_t>(tris[i + 1])],
                          c = v[static_cast<size_t>(tris[i + 2])];
            // The cross product of the edges gives the side the winding faces, independently of
            // the stored normals, so the two can be checked against each other.
            const Vector3 face = Vector3::cross(b - a, c - a);
            ASSERT_GT(Vector3::dot(face, n[static_cast<size_t>(tris[i])]), 0.0f) << "triangle " << i / 3;
            // The closed shapes are centred on the origin, so the middle of a triangle is itself
            // an outward direction. The plane and the quad contain the origin in their surface,
            // where this product would be 0 and the check would fail.
            if (type != PrimitiveType::Plane && type != PrimitiveType::Quad) {
                ASSERT_GT(Vector3::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3;
            }
        }
    }
    const Ref<Mesh> cube = AssetDatabase::load<Mesh>("builtin:Cube");
    // Each of the 6 faces has 4 corners of its own, since corners shared between faces could not
    // hold separate normals. Two triangles for each face make 6 * 2 * 3 = 36 indexes.
    EXPECT_EQ(cube->vertexCount(), 24);
    EXPECT_EQ(cube->triangles().size(), 36u);
    EXPECT_VEC3_NEAR(cube->bounds().size(), Vector3::one(), 1e-6f);
    EXPECT_VEC3_NEAR(primitiveMesh(PrimitiveType::Capsule)->bounds().size(), Vector3(1, 2, 1), 1e-5f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(MeshTest, PrimitiveObjectsCarryAFilterAndARenderer) {
    std::vector<PrimitiveType> decorated;
    // The decorator is called for each primitive made while it is set. This one refers to a local
    // vector, so it must be taken out again before the test ends.
    setPrimitiveDecorator([&](GameObject&, PrimitiveType t) { decorated.push_back(t); });
    GameObject& sphere = createPrimitive(PrimitiveType::Sphere);
    // Without this, a primitive made by a later test would call the function with a reference to a
    // vector that no longer exists.
    setPrimitiveDecorator(nullptr);
    EXPECT_EQ(sphere.name(), "Sphere");
    ASSERT_TRUE(sphere.getComponent<MeshFilter>());
    EXPECT_EQ(sphere.getComponent<MeshFilter>()->sharedMesh, primitiveMesh(PrimitiveType::Sphere));
    ASSERT_TRUE(sphere.getComponent<MeshRenderer>());
    EXPECT_EQ(sphere.getComponent<MeshRenderer>()->sharedMaterial()->name(), "Default-Material");
    EXPECT_EQ(decorated, std::vector<PrimitiveType>{PrimitiveType::Sphere});
}

// mesh() makes a private copy on the first call and puts it into sharedMesh as well, so the second
// call returns that copy and does not make another. Code that only reads should use sharedMesh to
// avoid the copy.
TEST_F(MeshTest, AFilterCopiesItsMeshOnFirstAccessAndAClonesMakesItsOwn) {
    GameObject& quad = createPrimitive(PrimitiveType::Quad);
    const Ref<MeshFilter> filter = quad.getComponent<MeshFilter>();
    const Ref<Mesh> shared = filter->sharedMesh;
    const Ref<Mesh> own = filter->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Quad (Instance)");
    EXPECT_EQ(filter->sharedMesh, own);
    EXPECT_EQ(filter->mesh(), own);
    // The copy has the shared mesh's triangles, although it is a separate object.
    EXPECT_EQ(own->triangles(), shared->triangles());

    const Ref<GameObject> clone = instantiate(Ref<GameObject>(quad));
    const Ref<MeshFilter> cloneFilter = clone->getComponent<MeshFilter>();
    // Cloning does not copy the mesh: until its own mesh() is called, the clone refers to the
    // first filter's copy.
    EXPECT_EQ(cloneFilter->sharedMesh, own);
    const Ref<Mesh> cloneOwn = cloneFilter->mesh();
    // The clone may not treat the mesh it refers to as its own, or edits through it would change
    // the first object too. It therefore makes a further copy, and the first filter keeps what it
    // had.
    EXPECT_NE(cloneOwn, own);
    EXPECT_EQ(filter->mesh(), own);
}

}  // namespace

namespace {

TEST_F(MeshTest, ScenesReferToBuiltinMeshesAndMaterials) {
    // The folder macro is a text literal and joins with the literal after it when compiled, so
    // there is no plus sign.
    const Scene scene = SceneManager::openScene(GAME_TESTDATA_DIR "/mesh/primitives_scene.json");
    ASSERT_TRUE(scene.isValid());
    const Ref<GameObject> box = GameObject::find("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getComponent<MeshFilter>()->sharedMesh, primitiveMesh(PrimitiveType::Cube));
    EXPECT_EQ(box->getComponent<MeshRenderer>()->sharedMaterial()->name(), "Default-Material");
    const Ref<SkinnedMeshRenderer> body = GameObject::find("Body")->getComponent<SkinnedMeshRenderer>();
    // The number of bones is asserted before the next line indexes the second one. The names show
    // that the scene's references were resolved to its own objects.
    ASSERT_EQ(body->bones.size(), 2u);
    EXPECT_EQ(body->bones[1]->name(), "Head");
    EXPECT_EQ(body->rootBone->name(), "Hip");
    EXPECT_TRUE(body->updateWhenOffscreen);

    // The scene has to supply the main camera, since the pointer is dereferenced without a check.
    const Ref<Texture2D> image = captureCamera(*Camera::main(), 32, 32);
    ASSERT_TRUE(image);
    // The middle of the 32 by 32 image must show the cube, while pixel (0, 0) below must show the
    // opaque black background, so both an empty image and one filled with a single colour fail.
    EXPECT_GT(image->getPixel(16, 16).r, 0.3f);  // the lit white cube
    EXPECT_EQ(image->getPixel32(0, 0), (Color32{0, 0, 0, 255}));
    // Warnings count as well as errors, so a reference that was replaced or skipped with a warning
    // also fails the test. The messages themselves are printed on failure.
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0) << testing::PrintToString(testing_support::texts(log));
}

}  // namespace
