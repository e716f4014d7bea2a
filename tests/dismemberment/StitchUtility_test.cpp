// Capping a chunk: posing it from the character's baked positions, the cap centres, the fans' facing
// and reference points, empty rings, and the meshes made on the way.

#include <gtest/gtest.h>

#include "dismemberment/MeshCutJobs.h"
#include "dismemberment/StitchUtility.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Rendvane;
using namespace testing_support;
using engine::Mesh;
using engine::Ref;
using engine::Vector3;

namespace {

// An open square tube along y from 0 to `height`: ring 0 (vertices 0-3) at the bottom, ring 1
// (vertices 4-7) at the top, side quads only. `extra` unreferenced vertices follow (sew vertices).
Ref<Mesh> tube(float height, int extra = 0) {
    std::vector<Vector3> v;
    for (float y : {0.0f, height})
        for (Vector3 c : {Vector3(-0.5f, 0, -0.5f), Vector3(0.5f, 0, -0.5f), Vector3(0.5f, 0, 0.5f), Vector3(-0.5f, 0, 0.5f)})
            v.push_back(c + Vector3(0, y, 0));
    for (int i = 0; i < extra; ++i) v.push_back(Vector3(0, height * 0.5f, 0));
    std::vector<int> t;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        for (int x : {i, 4 + i, 4 + j, i, 4 + j, j}) t.push_back(x);
    }
    Mesh& m = Mesh::create("tube");
    m.setVertices(v);
    m.setTriangles(t);
    m.setUVs(0, std::span<const engine::Vector2>(std::vector<engine::Vector2>(v.size())));
    m.recalculateNormals();
    return Ref<Mesh>(&m);
}

// The triangles of the last sub-mesh (the caps) as facing directions under the engine's winding.
std::vector<Vector3> capFacings(const Mesh& mesh) {
    std::vector<Vector3> out;
    const auto tris = mesh.getTriangles(mesh.subMeshCount() - 1);
    const auto& v = mesh.vertices();
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector3 a = v[size_t(tris[i])], b = v[size_t(tris[i + 1])], c = v[size_t(tris[i + 2])];
        out.push_back(Vector3::cross(b - a, c - a));
    }
    return out;
}

class StitchTest : public EngineTest {
protected:
    engine::GameObject& renderer = engine::GameObject::create("Body");
};

}  // namespace

TEST_F(StitchTest, OneCapFanFacesAwayFromTheBoundsCentreWhicheverWayTheRingRuns) {
    for (const std::vector<int32_t>& ring : {std::vector<int32_t>{4, 5, 6, 7}, std::vector<int32_t>{7, 6, 5, 4}}) {
        ChunkClass chunk;
        chunk.mesh = tube(1);
        chunk.indexClasses = {{ring, {}}};
        const Vector3 first = chunk.mesh->vertices()[size_t(ring[0])];
        const std::vector<Vector3> centres{renderer.transform().transformPoint({0, 1, 0})};
        const Ref<Mesh> capped = StitchUtility::StitchCutMesh(renderer.transform(), chunk, centres);
        ASSERT_EQ(capped->subMeshCount(), 2);
        EXPECT_EQ(capped->vertexCount(), 8 + 5);
        const auto facings = capFacings(*capped);
        ASSERT_EQ(facings.size(), 4u);
        for (const Vector3& f : facings) EXPECT_GT(f.y, 0.0f) << "a cap triangle faces into the chunk";
        // The centre is pushed outwards by 0.01.
        EXPECT_VEC3_NEAR(capped->vertices()[8], Vector3(0, 1, 0) + (first - Vector3(0, 0.5f, 0)).normalized() * 0.01f, 1e-5f);
    }
}

TEST_F(StitchTest, TwoCapsTakeEachOthersFirstRingVertexAsTheReference) {
    renderer.transform().setPosition({3, 0, 0});
    ChunkClass chunk;
    chunk.mesh = tube(2);
    chunk.indexClasses = {{{1, 2, 3, 0}, {}}, {{6, 7, 4, 5}, {}}};
    const Vector3 bottom(0, 0, 0), top(0, 2, 0);
    const std::vector<Vector3> centres{renderer.transform().transformPoint(bottom), renderer.transform().transformPoint(top)};
    const Ref<Mesh> capped = StitchUtility::StitchCutMesh(renderer.transform(), chunk, centres);
    const auto& v = capped->vertices();
    // Fan 0's reference is vertex 6, fan 1's vertex 1: each pushes its centre from there to its ring's
    // first vertex.
    const Vector3 ring0First(0.5f, 0, -0.5f), ring1First(0.5f, 2, 0.5f);
    EXPECT_VEC3_NEAR(v[8], bottom + (ring0First - ring1First).normalized() * 0.01f, 1e-5f);
    EXPECT_VEC3_NEAR(v[13], top + (ring1First - ring0First).normalized() * 0.01f, 1e-5f);
    const auto facings = capFacings(*capped);
    ASSERT_EQ(facings.size(), 8u);
    for (size_t i = 0; i < 4; ++i) EXPECT_LT(facings[i].y, 0.0f) << "bottom cap triangle " << i;
    for (size_t i = 4; i < 8; ++i) EXPECT_GT(facings[i].y, 0.0f) << "top cap triangle " << i;
}

TEST_F(StitchTest, ATiedVoteKeepsTheRingOrder) {
    ChunkClass chunk;
    chunk.mesh = tube(1);
    chunk.indexClasses = {{{4, 5}, {}}};  // two ring vertices: the two triangles face opposite ways
    const Ref<Mesh> capped = StitchUtility::StitchCutMesh(renderer.transform(), chunk, {Vector3(0, 1, 0)});
    EXPECT_EQ(capped->getTriangles(1), (std::vector<int>{8, 9, 10, 8, 10, 9}));
}

TEST_F(StitchTest, SnapshotPosesTheChunkCentresTheCapsAndReplacesTheMesh) {
    renderer.transform().setPosition({0, 0, 5});
    ChunkClass chunk;
    chunk.mesh = tube(1, 2);
    const Ref<Mesh> posed = chunk.mesh;
    // The chunk's top ring takes the character's posed vertices 10..13 (moved up by one).
    std::vector<Vector3> baked(14, Vector3(9, 9, 9));
    for (int i = 0; i < 4; ++i) baked[size_t(10 + i)] = chunk.mesh->vertices()[size_t(4 + i)] + Vector3(0, 1, 0);
    chunk.keys = {10, 11, 12, 13};
    chunk.values = {4, 5, 6, 7};
    // Cap 0: an eight-vertex ring (every second vertex counts) with sew vertices 8 and 9; cap 1 empty.
    chunk.indexClasses = {{{4, 0, 5, 1, 6, 2, 7, 3}, {8, 9}}, {{}, {}}};
    const size_t before = engine::AssetStore::count();

    MeshCutJobs::IndexesSnapshotExplosion(renderer.transform(), chunk, baked);

    const Vector3 centre = (Vector3(-0.5f, 2, -0.5f) + Vector3(0.5f, 2, -0.5f) + Vector3(0.5f, 2, 0.5f) + Vector3(-0.5f, 2, 0.5f)) * 0.25f;
    ASSERT_EQ(chunk.cutCenters.size(), 2u);
    EXPECT_VEC3_NEAR(chunk.cutCenters[0], centre + Vector3(0, 0, 5), 1e-5f);
    EXPECT_VEC3_NEAR(chunk.cutCenters[1], Vector3::zero(), 0.0f) << "an empty ring's centre stays zero";
    EXPECT_FALSE(posed) << "the posed mesh is replaced and destroyed";
    EXPECT_EQ(engine::AssetStore::count(), before) << "only the capped mesh is left of the meshes made";
    const Mesh& capped = *chunk.mesh;
    EXPECT_EQ(capped.vertexCount(), 10 + 9) << "one fan (centre and eight ring vertices), none for the empty ring";
    EXPECT_VEC3_NEAR(capped.vertices()[5], Vector3(0.5f, 2, -0.5f), 1e-6f);
    EXPECT_VEC3_NEAR(capped.vertices()[8], centre, 1e-6f);
    EXPECT_VEC3_NEAR(capped.vertices()[9], centre, 1e-6f);
    EXPECT_EQ(capped.subMeshCount(), 2);
    EXPECT_EQ(capped.normals().size(), size_t(capped.vertexCount()));
}

TEST_F(StitchTest, AChunkWithoutRingsGetsAnEmptyCapSubMesh) {
    ChunkClass chunk;
    chunk.mesh = tube(1);
    chunk.indexClasses = {{{}, {}}};
    MeshCutJobs::IndexesSnapshotExplosion(renderer.transform(), chunk, {});
    EXPECT_EQ(chunk.mesh->vertexCount(), 8);
    EXPECT_EQ(chunk.mesh->subMeshCount(), 2);
    EXPECT_EQ(chunk.mesh->getIndexCount(1), 0);
}
