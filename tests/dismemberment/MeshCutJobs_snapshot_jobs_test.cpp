// The rebuild of a mesh from a vertex selection: kept triangles, caps, streams, index width, failure,
// and the same result whatever the number of workers.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

#include "dismemberment/ExecutionCutExtensions.h"
#include "dismemberment/MeshCutJobs.h"
#include "engine/jobs/allocator.h"
#include "engine/jobs/job_system.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace Quillmarsh::Rendvane;
using engine::Vector3;
using Indexes = std::vector<int32_t>;

namespace {

using Corner = std::tuple<float, float, float>;
using Triangle = std::array<Corner, 3>;

// Runs the snapshot cut on a small two-square mesh and on the test character, and compares the
// results by corner position, since a rebuild renumbers the vertices. The fixture keeps the
// snapshot, the native buffers and the source mesh; a test picks the kept vertices, adds caps and
// calls build, which writes the target mesh and the cap centres. Triangles on both sides of a
// comparison are turned to the same starting corner, so equal ones match whichever corner comes
// first.
Corner corner(const engine::Mesh& mesh, int v) {
    const Vector3 p = mesh.vertices()[static_cast<size_t>(v)];
    return {p.x, p.y, p.z};
}

// A sub-mesh's triangles by corner position, each turned to start at its smallest corner (the winding
// is kept), in source order.
std::vector<Triangle> trianglesOf(const engine::Mesh& mesh, int subMesh) {
    std::vector<Triangle> out;
    const std::vector<int> t = mesh.getTriangles(subMesh);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Triangle tri{corner(mesh, t[i]), corner(mesh, t[i + 1]), corner(mesh, t[i + 2])};
        // Turning does not swap corners: (1,0,0), (0,0,0), (0,1,0) becomes (0,0,0), (0,1,0),
        // (1,0,0). A triangle with flipped winding would still differ.
        std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
        out.push_back(tri);
    }
    return out;
}

// For comparisons in which the order of triangles within a sub-mesh must not matter.
std::vector<Triangle> sorted(std::vector<Triangle> t) {
    std::sort(t.begin(), t.end());
    return t;
}

Triangle tri(Vector3 a, Vector3 b, Vector3 c) {
    Triangle t{Corner{a.x, a.y, a.z}, Corner{b.x, b.y, b.z}, Corner{c.x, c.y, c.z}};
    // The same turn as in trianglesOf; without it an expected triangle could differ from an equal
    // one in the mesh by its first corner alone.
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

// Two squares side by side in two sub-meshes, and one spare vertex to serve as a sew vertex.
//   3---2---5
//   | / | / |
//   0---1---4      6 = (9, 9, 9)
class SnapshotCutTest : public testing_support::EngineTest {
protected:
    SnapshotCutTest() {
        auto& s = data.serializableMesh;
        s.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}, {9, 9, 9}};
        s.indexes = {0, 1, 2, 3, 4, 5, 6};
        s.normals.assign(7, Vector3{0, 0, -1});
        s.tangents.assign(7, engine::Vector4{1, 0, 0, 1});
        s.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}, {5, 5}};
        s.subMeshTriangles = {{{0, 2, 1, 0, 3, 2}}, {{1, 5, 4, 1, 2, 5}}};
        // The flat list is the two sub-mesh lists one after the other, and a test that extends one
        // must extend the other too.
        s.triangles = {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5};
        s.subMeshCount = 2;
        s.bindposes = {engine::Matrix4x4::identity()};
        data.boneWeights.assign(7, engine::BoneWeight{1, 0, 0, 0, 0, 0, 0, 0});
        // The source mesh is made from the snapshot as it stands here; what a test changes in data
        // afterwards does not reach it.
        source = s.CreateMeshFromData();
        holder = &engine::GameObject::create("Renderer");
        // An offset along z tells world space from the renderer's space: a cap centre at z = 0 in
        // the mesh lies at z = 5 in the world.
        holder->transform().setPosition({0, 0, 5});
    }
    ~SnapshotCutTest() override {
        // The native buffers are not freed with the object that holds them, so they are disposed
        // explicitly.
        native.DisposeRuntimeMeshData();
        engine::destroy(source);
    }
    void prepare() { native.InitializeRuntimeMeshData(data.serializableMesh); }
    bool build(const ExecutionCutClass& selection) {
        // The buffers are filled from data on the first build and reused by later ones. Changes to
        // the snapshot must therefore come before a test's first build.
        if (!native.IsCreated()) prepare();
        return MeshCutJobs::IndexesSnapshotCut(holder->transform(), data, native, *source, selection, target, false,
                                               centres);
    }
    static ExecutionCutClass select(const Indexes& kept) {
        ExecutionCutClass selection;
        selection.newIndexes.insert(kept.begin(), kept.end());
        return selection;
    }

    MeshDataClass data;
    MeshNativeDataClass native;
    engine::Ref<engine::Mesh> source;
    engine::GameObject* holder = nullptr;
    engine::Mesh& target = engine::Mesh::create("Target");
    std::vector<Vector3> centres;
};

TEST_F(SnapshotCutTest, NoCapsGiveTheSourceSubMeshesAndAnEmptyLastOne) {
    ASSERT_TRUE(build(select({0, 1, 2, 3, 4, 5, 6})));
    // The result has one sub-mesh more than the source, kept for the caps, and it is there even
    // when empty.
    ASSERT_EQ(target.subMeshCount(), 3);
    EXPECT_EQ(trianglesOf(target, 0), trianglesOf(*source, 0));
    EXPECT_EQ(trianglesOf(target, 1), trianglesOf(*source, 1));
    EXPECT_EQ(target.getIndexCount(2), 0);
    EXPECT_TRUE(centres.empty());
    // The spare vertex counts as well: a selected vertex is kept even if no triangle uses it.
    EXPECT_EQ(target.vertexCount(), 7);
    EXPECT_EQ(target.boneWeights().size(), 7u);
    EXPECT_EQ(target.bindposes().size(), 1u);
    EXPECT_EQ(target.indexFormat(), engine::IndexFormat::UInt16);
}

TEST_F(SnapshotCutTest, ATriangleWithADroppedVertexVanishesAndTheOthersKeepWindingAndSubMesh) {
    ASSERT_TRUE(build(select({0, 1, 2, 3, 5})));
    EXPECT_EQ(trianglesOf(target, 0), trianglesOf(*source, 0));
    // Vertex 4 is missing, so triangle 1, 5, 4 goes and 1, 2, 5 stays in its own sub-mesh.
    EXPECT_EQ(trianglesOf(target, 1), (std::vector<Triangle>{tri({1, 0, 0}, {1, 1, 0}, {2, 1, 0})}));
    EXPECT_EQ(target.vertexCount(), 5);
    // Each kept vertex carries its own streams.
    const auto uvs = target.uv(0);
    for (int v = 0; v < target.vertexCount(); ++v) {
        const Vector3 p = target.vertices()[size_t(v)];
        // In the fixture the uv of vertices 0 to 5 equals their x and y, so a stream copied from
        // the wrong vertex shows up here.
        EXPECT_FLOAT_EQ(uvs[size_t(v)].x, p.x);
        EXPECT_FLOAT_EQ(uvs[size_t(v)].y, p.y);
    }
}

TEST_F(SnapshotCutTest, SewVerticesMoveToTheirRingCentreAndTheCapsFillTheLastSubMesh) {
    struct Case {
        Indexes ring;
        Vector3 centre;
    };
    // The centre comes from four ring elements once there are that many. For the ring 1, 4, 5, 2,
    // 3 the first four average to (1.5, 0.5, 0), whereas a mean over all five would give (1.2,
    // 0.6, 0).
    for (const Case& c : {Case{{1, 2}, {1, 0, 0}},            // fewer than four: the first ring vertex
                          Case{{0, 1, 2, 3}, {0.5f, 0.5f, 0}},  // elements 0, 1, 2, 3
                          Case{{1, 4, 5, 2, 3}, {1.5f, 0.5f, 0}}}) {  // n = 5, s = 1: elements 0 to 3
        ExecutionCutClass selection = select({0, 1, 2, 3, 4, 5});
        const Indexes sew{6}, triangles{1, 6, 2};
        // Sew vertex 6 is not in the selection above; it comes into the build with the cap.
        ExecutionCutExtensions::AddExecutionIndexes(selection, c.ring, sew, triangles);
        ASSERT_TRUE(build(selection));
        ASSERT_EQ(target.subMeshCount(), 3);
        // The middle corner is the sew vertex, moved from (9, 9, 9) to the centre of its ring.
        EXPECT_EQ(trianglesOf(target, 2), (std::vector<Triangle>{tri({1, 0, 0}, c.centre, {1, 1, 0})}));
        // The same vector serves all three passes and still holds one centre, so a build replaces
        // what was there.
        ASSERT_EQ(centres.size(), 1u);
        EXPECT_VEC3_NEAR(centres[0], c.centre + Vector3(0, 0, 5), 1e-6f);
    }
}

TEST_F(SnapshotCutTest, AnEmptyRingGivesNoCentreAndMovesNothing) {
    ExecutionCutClass selection = select({0, 1, 2, 3});
    const Indexes empty, sew{6}, triangles{1, 6, 2}, ring{0, 1, 2, 3};
    // The first cap has a sew vertex but no ring, the second a ring but nothing to sew. The one
    // centre found below is the second cap's, so centres cannot be matched to caps by index when a
    // ring is empty.
    ExecutionCutExtensions::AddExecutionIndexes(selection, empty, sew, triangles);
    ExecutionCutExtensions::AddExecutionIndexes(selection, ring, empty, empty);
    ASSERT_TRUE(build(selection));
    // With no ring to take a centre from, the sew vertex stays at (9, 9, 9), and its triangle is
    // built all the same.
    EXPECT_EQ(trianglesOf(target, 2), (std::vector<Triangle>{tri({1, 0, 0}, {9, 9, 9}, {1, 1, 0})}));
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_VEC3_NEAR(centres[0], Vector3(0.5f, 0.5f, 5), 1e-6f);
}

TEST_F(SnapshotCutTest, ACapNamingADroppedVertexFailsAndLeavesTheMeshAsItWas) {
    // A first successful build gives the target a content that the failing one could damage. It
    // also creates the native buffers, so they are already in the allocation count taken below.
    ASSERT_TRUE(build(select({0, 1, 2, 3})));
    const std::vector<int> before = target.triangles();
    const int vertices = target.vertexCount();
    ExecutionCutClass selection = select({0, 1, 2});
    const Indexes ring{0, 1, 2, 3}, sew{6}, triangles{1, 6, 4};  // 4 is not kept
    ExecutionCutExtensions::AddExecutionIndexes(selection, ring, sew, triangles);
    const int live = engine::NativeLeakDetection::liveAllocations();
    EXPECT_FALSE(build(selection));
    EXPECT_EQ(target.triangles(), before);
    EXPECT_EQ(target.vertexCount(), vertices);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_VEC3_NEAR(centres[0], Vector3(0.5f, 0.5f, 0), 1e-6f);  // still in the renderer's space
    // The failing path must free its temporary allocations too, or the count would be higher than
    // before.
    EXPECT_EQ(engine::NativeLeakDetection::liveAllocations(), live);
}

TEST_F(SnapshotCutTest, EmptyOrShortStreamsGiveEmptyOrZeroStreams) {
    auto& s = data.serializableMesh;
    s.normals.clear();
    s.uv.clear();
    // Two tangents remain for six kept vertices: 0 and 1 keep theirs, and 2 to 5 get zeros, which
    // makes the four counted below. An emptied stream, in contrast, stays empty and is not filled
    // up with zeros.
    s.tangents.resize(2);
    data.boneWeights.clear();
    ASSERT_TRUE(build(select({0, 1, 2, 3, 4, 5})));
    // The source mesh was made with normals, so their absence here shows that the streams are read
    // from the snapshot.
    EXPECT_TRUE(target.normals().empty());
    EXPECT_EQ(target.uvDimension(0), 0);
    EXPECT_TRUE(target.boneWeights().empty());
    ASSERT_EQ(target.tangents().size(), 6u);
    int zero = 0;
    for (const engine::Vector4& t : target.tangents()) zero += t.x == 0 && t.w == 0;
    EXPECT_EQ(zero, 4);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(SnapshotCutTest, MoreThan65535KeptVerticesTakeThirtyTwoBitIndexes) {
    auto& s = data.serializableMesh;
    const int n = 70000;
    s.vertices.resize(n);
    // Vertices 0 to 6 keep their fixture positions; the new ones get positions of their own.
    for (int i = 7; i < n; ++i) s.vertices[size_t(i)] = {float(i), 0, 1};
    s.indexes.resize(n);
    for (int i = 0; i < n; ++i) s.indexes[size_t(i)] = i;
    s.normals.resize(n);
    s.tangents.resize(n);
    s.uv.resize(n);
    data.boneWeights.resize(n);
    // A triangle that names the last two vertices makes the wide indexes matter: cut to 16 bits,
    // 69999 would become 4463 and point to another vertex.
    s.subMeshTriangles[1].triangles.insert(s.subMeshTriangles[1].triangles.end(), {0, n - 2, n - 1});
    s.triangles.insert(s.triangles.end(), {0, n - 2, n - 1});
    Indexes all(s.indexes);
    ASSERT_TRUE(build(select(all)));
    EXPECT_EQ(target.indexFormat(), engine::IndexFormat::UInt32);
    // Six indexes from the fixture and three from the added triangle.
    EXPECT_EQ(target.getIndexCount(1), 9);
    EXPECT_TRUE(log.messages().empty());
}

// The test character's body without its arm, capped at the shoulder.
TEST(SnapshotCutWorkers, OneWorkerAndEightGiveTheSameMesh) {
    // There is no fixture here, so the test sets up the engine itself, before it creates the
    // character.
    engine::Runtime runtime;
    testing_support::TestCharacter c = testing_support::makeTestCharacter();
    Rendvane& r = *c.rendvane;
    const auto& stored = r.storage->bonesStorageClasses;
    const auto arm = std::find_if(stored.begin(), stored.end(), [](const BonesStorageClass& b) { return b.boneName == "UpperArm"; });
    ASSERT_NE(arm, stored.end());
    const CutIndexClass& cut = arm->cutIndexClasses[0];
    ExecutionCutClass body;
    body.newIndexes.insert(r.storage->meshDataClass.serializableMesh.indexes.begin(),
                           r.storage->meshDataClass.serializableMesh.indexes.end());
    // Taking the arm's vertices out of the full index list leaves the body. The cap below must
    // then use the parent-side lists, whose ring belongs to the part that stays.
    for (const int32_t k : cut.oppositeParentIndexes) body.newIndexes.erase(k);
    ExecutionCutExtensions::AddExecutionIndexes(body, cut.cutIndexesParentSide, cut.sewIndexesForParent,
                                                cut.sewTrianglesForParent);

    std::vector<std::vector<Triangle>> results[2];
    const int workers[2] = {1, 8};
    for (int w = 0; w < 2; ++w) {
        engine::JobSystem::setWorkerCount(workers[w]);
        engine::Mesh& mesh = engine::Mesh::create("Body");
        std::vector<Vector3> centres;
        // Both passes share the character's native buffers, so the second also shows that a build
        // does not depend on what the one before left in them.
        ASSERT_TRUE(MeshCutJobs::IndexesSnapshotCut(c.smr->transform(), r.storage->meshDataClass, r.meshNativeDataClass,
                                                    *r.originalMesh, body, mesh, false, centres));
        // Sorting leaves the order of triangles out of the comparison; their corners, winding and
        // sub-mesh still count.
        for (int j = 0; j < mesh.subMeshCount(); ++j) results[w].push_back(sorted(trianglesOf(mesh, j)));
        EXPECT_FALSE(results[w].back().empty());  // the cap
        engine::destroy(mesh);
    }
    // The worker count is set through a static call and would carry over to later tests.
    engine::JobSystem::setWorkerCount(0);
    EXPECT_EQ(results[0], results[1]);
}

}  // namespace
