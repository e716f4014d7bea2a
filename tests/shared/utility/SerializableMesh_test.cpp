// Mesh snapshots: filling one from a mesh, rebuilding meshes from it, and loading one from data.

#include <gtest/gtest.h>

#include "engine/core/data_asset.h"
#include "engine/scene/asset_database.h"
#include "shared/utility/SerializableMesh.h"
#include "tests/shared/utility/mesh_fixtures.h"
#include "tests/support/engine_test.h"

using Quillmarsh::Shared::Tools::SerializableMesh;
using Quillmarsh::Shared::Tools::SubMeshTriangles;
using engine::Mesh;
using engine::Ref;
using engine::Vector3;

namespace {

// Each pose is a plain shift along X, so a test can tell poses apart by reading the position back.
engine::Matrix4x4 boneAt(float x) { return engine::Matrix4x4::translate({x, 0, 0}); }

class SerializableMeshTest : public testing_support::EngineTest {};

TEST_F(SerializableMeshTest, FillingAndRebuildingKeepsTheCarriedStreams) {
    Mesh& source = shared_test::lineMesh(6, 1.0f, {{0, 1, 2}, {3, 4, 5, 5, 4, 3}});
    shared_test::addStreams(source);
    // The second sub-mesh stores its indexes relative to a base vertex.
    source.setTriangles(std::vector<int>{3, 4, 5, 5, 4, 3}, 1, true, 3);
    // Channel 1, colours and bone weights are filled so that the empty checks on the rebuilt mesh
    // show the snapshot dropping them, not a source that lacked them.
    source.setUVs(1, std::vector<engine::Vector2>(6, {9, 9}));
    source.setColors(std::vector<engine::Color>(6, engine::Color::red()));
    source.setBoneWeights(std::vector<engine::BoneWeight>(6, engine::BoneWeight{.weight0 = 1}));
    source.setBindposes(std::vector<engine::Matrix4x4>{boneAt(1), boneAt(2)});

    SerializableMesh snapshot;
    snapshot.FillDataFromMesh(source);
    // This list holds each of the six vertex numbers once, whereas the triangle lists repeat
    // vertices that are shared.
    EXPECT_EQ(snapshot.indexes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(snapshot.subMeshCount, 2);
    ASSERT_EQ(snapshot.subMeshTriangles.size(), 2u);
    // The numbers are absolute vertex indexes, so rebuilding needs no base vertex.
    EXPECT_EQ(snapshot.subMeshTriangles[1].triangles, (std::vector<int32_t>{3, 4, 5, 5, 4, 3}));
    // The flat list joins the sub-meshes in order: three indexes from the first and six from the
    // second make nine.
    EXPECT_EQ(snapshot.triangles, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 5, 4, 3}));
    EXPECT_EQ(snapshot.bindposes.size(), 2u);

    Ref<Mesh> rebuilt = snapshot.CreateMeshFromData();
    ASSERT_TRUE(rebuilt);
    // The snapshot must build a separate mesh rather than hand back the one it was filled from.
    EXPECT_NE(rebuilt.get(), &source);
    EXPECT_EQ(rebuilt->vertices(), source.vertices());
    EXPECT_EQ(rebuilt->normals(), source.normals());
    EXPECT_EQ(rebuilt->tangents(), source.tangents());
    EXPECT_EQ(rebuilt->uv(0), source.uv(0));
    ASSERT_EQ(rebuilt->subMeshCount(), 2);
    EXPECT_EQ(rebuilt->getTriangles(0), source.getTriangles(0));
    EXPECT_EQ(rebuilt->getTriangles(1), source.getTriangles(1));
    EXPECT_EQ(rebuilt->bindposes().size(), 2u);
    // Six vertices fit 16-bit indexes, so the wider format is not expected.
    EXPECT_EQ(rebuilt->indexFormat(), engine::IndexFormat::UInt16);
    // Not carried.
    EXPECT_TRUE(rebuilt->uv(1).empty());
    EXPECT_TRUE(rebuilt->colors().empty());
    EXPECT_TRUE(rebuilt->boneWeights().empty());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(SerializableMeshTest, SubMeshListAndCountDecideTheSplit) {
    // One snapshot serves every case: the vertices and flat triangle list stay, while the loop
    // swaps the sub-mesh count and entries.
    SerializableMesh s;
    s.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    s.triangles = {0, 1, 2, 1, 3, 2};

    struct Case {
        const char* what;
        int count;
        std::vector<std::vector<int32_t>> entries;
        std::vector<std::vector<int>> expected;
    };
    // The flat list matters when there are no entries, and the count of 3 is then ignored. With
    // entries present the count sets the number of sub-meshes: one entry and a count of 3 give one
    // filled and two empty.
    const Case cases[] = {
        {"no list: the whole list is one sub-mesh", 3, {}, {{0, 1, 2, 1, 3, 2}}},
        {"more sub-meshes than entries stay empty", 3, {{1, 3, 2}}, {{1, 3, 2}, {}, {}}},
        {"entries beyond the count are ignored", 1, {{0, 1, 2}, {1, 3, 2}}, {{0, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.subMeshCount = c.count;
        // Without this, entries from the previous case would pile up in front of the new ones.
        s.subMeshTriangles.clear();
        for (const auto& e : c.entries) s.subMeshTriangles.push_back(SubMeshTriangles{e});
        Ref<Mesh> m = s.CreateMeshFromData();
        // This stops the test before the loop asks for a sub-mesh that does not exist.
        ASSERT_EQ(m->subMeshCount(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(m->getTriangles(static_cast<int>(i)), c.expected[i]);
    }
}

TEST_F(SerializableMeshTest, BindPosesAreKeptFromAnEarlierFillWhenTheMeshHasNone) {
    Mesh& boneless = shared_test::lineMesh(3, 0, {{0, 1, 2}});
    SerializableMesh fresh;
    // A fresh snapshot shows the plain case: no poses in the mesh, none in the data and none in
    // the rebuilt mesh.
    fresh.FillDataFromMesh(boneless);
    EXPECT_TRUE(fresh.bindposes.empty());
    EXPECT_TRUE(fresh.CreateMeshFromData()->bindposes().empty());

    Mesh& boned = shared_test::lineMesh(3, 0, {{0, 1, 2}});
    boned.setBindposes(std::vector<engine::Matrix4x4>{boneAt(5)});
    SerializableMesh refilled;
    refilled.FillDataFromMesh(boned);
    // The second fill brings no poses, so the one at x = 5 from the first fill stays. A caller
    // reusing a snapshot for a boneless mesh therefore still carries the old poses; a new snapshot
    // starts without any.
    refilled.FillDataFromMesh(boneless);
    ASSERT_EQ(refilled.bindposes.size(), 1u);
    EXPECT_EQ(refilled.bindposes[0].getPosition(), Vector3(5, 0, 0));
}

TEST_F(SerializableMeshTest, ANewSnapshotBuildsAnEmptyMesh) {
    const SerializableMesh s;
    EXPECT_EQ(s.subMeshCount, 0);
    // With no vertices, triangles or sub-meshes, building must still return a mesh, and do so
    // without logging.
    Ref<Mesh> m = s.CreateMeshFromData();
    EXPECT_EQ(m->vertexCount(), 0);
    EXPECT_TRUE(m->triangles().empty());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(SerializableMeshTest, LargeSnapshotsRebuildWith32BitIndexes) {
    // The two counts lie on either side of the format switch: 65535 vertices still use 16-bit
    // indexes, 70000 do not.
    for (int count : {65535, 70000}) {
        SCOPED_TRACE(count);
        SerializableMesh s;
        // The triangle uses the highest vertices on purpose. Index 69999 does not fit 16 bits and
        // would wrap to 4463, so a wrong format would show in the triangles as well.
        s.FillDataFromMesh(shared_test::lineMesh(count, 0, {{0, count - 2, count - 1}}));
        Ref<Mesh> m = s.CreateMeshFromData();
        EXPECT_EQ(m->indexFormat(), count > 65535 ? engine::IndexFormat::UInt32 : engine::IndexFormat::UInt16);
        EXPECT_EQ(m->getTriangles(0), (std::vector<int>{0, count - 2, count - 1}));
    }
    EXPECT_TRUE(log.messages().empty());
}

// A data asset holding one snapshot, as the baked cut data does.
class SnapshotHolder : public engine::DataAsset {
    ENGINE_CLASS(SnapshotHolder, engine::DataAsset)
public:
    SerializableMesh mesh;
    // The snapshot is listed as a field so that the asset loader can fill it from the data file.
    ENGINE_FIELDS(mesh)
};

TEST_F(SerializableMeshTest, SnapshotsLoadFromDataUnderTheirFieldNames) {
    // The root comes first because the path below is relative to it.
    engine::AssetDatabase::setRoot(GAME_TESTDATA_DIR);
    Ref<SnapshotHolder> holder = engine::AssetDatabase::load<SnapshotHolder>("shared/snapshot_holder.json");
    ASSERT_TRUE(holder);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.messages().empty()) << testing_support::texts(log).front();
    const SerializableMesh& s = holder->mesh;
    EXPECT_EQ(s.indexes.size(), 4u);
    EXPECT_EQ(s.subMeshCount, 2);
    Ref<Mesh> m = s.CreateMeshFromData();
    ASSERT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->getTriangles(1), (std::vector<int>{1, 3, 2}));
    // Reading the last of the four vertices shows that the whole channel was loaded, not just its
    // start.
    EXPECT_EQ(m->uv(0)[3], engine::Vector2(1, 1));
    ASSERT_EQ(m->bindposes().size(), 1u);
    EXPECT_EQ(m->bindposes()[0].getPosition(), Vector3(0, -1, 0));
}

}  // namespace
