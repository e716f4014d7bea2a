// Explicit buffer uploads: the byte layout of the interleaved records, 32-bit indexes, and sub-mesh
// descriptions.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/jobs/native_array.h"
#include "engine/mesh/mesh.h"
#include "shared/utility/QMMeshAPILayout.h"
#include "shared/utility/QMMeshAPIUtility.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Utility;
using engine::Mesh;
using engine::Vector3;

namespace {

// Checks uploads of interleaved vertex records and indexes into a mesh, and the description of
// sub-meshes over them. The asserts fix the size and offsets of the three record types at compile
// time, because the tests compare raw buffer bytes and strides with these structs. Each test fills
// records, uploads them with the call for that record type and reads the result back from the
// mesh, as bytes or as decoded channels. An upload alone describes no sub-mesh; that takes a
// separate call afterwards.
static_assert(sizeof(VertexStruct01) == 32 && offsetof(VertexStruct01, uv) == 24);
// Two three-float vectors take 24 bytes, the colour 4 and the two-float uv 8: 36 in all, with no
// padding.
static_assert(sizeof(VertexStruct02) == 36 && offsetof(VertexStruct02, color) == 24 &&
              offsetof(VertexStruct02, uv) == 28);
// The second uv pair follows the first: 24 + 8 = 32, and 40 bytes in all.
static_assert(sizeof(VertexStruct03) == 40 && offsetof(VertexStruct03, uv3) == 32);

class QMMeshAPIUtilityTest : public testing_support::EngineTest {};

// Not in ascending order, so an upload that sorted or renumbered the indexes would show.
const std::vector<int32_t> kTriangle = {0, 2, 1};

TEST_F(QMMeshAPIUtilityTest, ColouredRecordsUploadAsFloatsAndFourBytesWithNothingBetween) {
    const std::vector<VertexStruct02> vertices = {
        {{1, 2, 3}, {0, 0, -1}, {10, 20, 30, 255}, {0.25f, 0.75f}},
        {{4, 5, 6}, {0, 0, -1}, {0, 0, 0, 0}, {1, 0}},
        {{7, 8, 9}, {0, 0, -1}, {255, 255, 255, 255}, {0, 1}},
    };
    Mesh& m = Mesh::create();
    QMMeshAPIUtility::SetBufferData02(m, vertices, kTriangle);

    EXPECT_EQ(m.getVertexAttributes(),
              (std::vector<engine::VertexAttributeDescriptor>(QMMeshAPILayout::VertexLayout02.begin(),
                                                              QMMeshAPILayout::VertexLayout02.end())));
    EXPECT_EQ(m.getVertexBufferStride(0), 36);
    const std::vector<uint8_t> bytes = m.getVertexBufferData(0);
    ASSERT_EQ(bytes.size(), 3u * 36u);
    // Comparing raw memory is valid only because the record has no padding, whose bytes would be
    // unspecified.
    EXPECT_EQ(std::memcmp(bytes.data(), vertices.data(), bytes.size()), 0);
    // The colour is stored as bytes and read back as fractions: 20 of 255 is about 0.078.
    EXPECT_NEAR(m.colors()[0].g, 20.0f / 255, 1e-6f);
    EXPECT_EQ(m.uv(0)[0], engine::Vector2(0.25f, 0.75f));
    // The signed 32-bit input ends up as an unsigned 32-bit index buffer.
    EXPECT_EQ(m.indexFormat(), engine::IndexFormat::UInt32);
    EXPECT_EQ(m.indexBuffer(), (std::vector<uint32_t>{0, 2, 1}));
}

TEST_F(QMMeshAPIUtilityTest, NativeAndPlainArraysUploadTheSameThirdChannelRecords) {
    const std::vector<VertexStruct03> records = {{{0, 0, 0}, {0, 1, 0}, {0, 0}, {5, 6}},
                                                 {{1, 0, 0}, {0, 1, 0}, {1, 0}, {7, 8}},
                                                 {{0, 0, 1}, {0, 1, 0}, {0, 1}, {9, 1}}};
    Mesh& plain = Mesh::create();
    QMMeshAPIUtility::SetBufferData03(plain, records, kTriangle);
    engine::NativeArray<VertexStruct03> nativeRecords(records, engine::Allocator::Persistent);
    engine::NativeArray<int32_t> nativeIndexes(kTriangle, engine::Allocator::Persistent);
    Mesh& native = Mesh::create();
    QMMeshAPIUtility::SetBufferData03(native, nativeRecords, nativeIndexes);
    // The arrays are released before the mesh is read, so the upload must have copied their
    // contents.
    nativeRecords.dispose();
    nativeIndexes.dispose();

    for (const Mesh* m : {&plain, &native}) {
        std::vector<engine::Vector2> third;
        // Channels count from 0, so 2 is the third, filled from the record's last field.
        m->getUVs(2, third);
        EXPECT_EQ(third, (std::vector<engine::Vector2>{{5, 6}, {7, 8}, {9, 1}}));
        EXPECT_EQ(m->getVertexBufferStride(0), 40);
        EXPECT_EQ(m->indexBuffer(), (std::vector<uint32_t>{0, 2, 1}));  // no sub-mesh describes it yet
    }
    EXPECT_EQ(plain.getVertexBufferData(0), native.getVertexBufferData(0));
}

TEST_F(QMMeshAPIUtilityTest, ASubMeshDescribedAtAnIndexStartsAtTheFirstIndexAndVertex) {
    // Four zeroed records, of which only the last is moved, so the bounds reach (2, 2, 2) only if
    // the last vertex is included.
    std::vector<VertexStruct01> records(4, VertexStruct01{});
    records[3].vertex = {2, 2, 2};
    Mesh& m = Mesh::create();
    QMMeshAPIUtility::SetBufferData01(m, records, std::vector<int32_t>{0, 1, 2, 0, 2, 3});
    // The arguments are the sub-mesh's index, the vertex count and the index count. Describing
    // index 2 on a new mesh must raise the number of sub-meshes to 3.
    QMMeshAPIUtility::SetSubMesh(m, 2, 4, 6);
    ASSERT_EQ(m.subMeshCount(), 3);
    const engine::SubMeshDescriptor d = m.getSubMesh(2);
    EXPECT_EQ(d.indexStart, 0);
    EXPECT_EQ(d.indexCount, 6);
    EXPECT_EQ(d.baseVertex, 0);
    EXPECT_EQ(d.vertexCount, 4);
    EXPECT_VEC3_NEAR(d.bounds.max(), Vector3(2, 2, 2), 1e-6f);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

}  // namespace
