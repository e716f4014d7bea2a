// Mesh utilities: concatenation and engine combining, material grouping, scene-object combining,
// vertex search, normals, capsule fitting and the list and combine-entry transforms.

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/mesh_renderer.h"
#include "shared/utility/QMMeshUtility.h"
#include "tests/shared/utility/mesh_fixtures.h"
#include "tests/support/engine_test.h"

using Quillmarsh::Shared::Utility::QMMeshUtility;
using engine::CombineInstance;
using engine::GameObject;
using engine::Material;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using shared_test::lineMesh;

namespace {

class QMMeshUtilityTest : public testing_support::EngineTest {};

TEST_F(QMMeshUtilityTest, ManualCombineKeepsEverySourceSubMeshInOrder) {
    Mesh& a = lineMesh(4, 0, {{0, 1, 2}, {1, 2, 3}});
    Mesh& b = lineMesh(3, 5, {{2, 1, 0}});
    shared_test::addStreams(a);
    shared_test::addStreams(b);

    Ref<Mesh> m = QMMeshUtility::CombineMeshesManually(std::vector<Ref<Mesh>>{a, b});
    ASSERT_EQ(m->subMeshCount(), 3);
    EXPECT_EQ(m->getTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m->getTriangles(1), (std::vector<int>{1, 2, 3}));
    // The indexes of b move up by the 4 vertices of a, so {2, 1, 0} becomes {6, 5, 4} with its
    // winding order kept.
    EXPECT_EQ(m->getTriangles(2), (std::vector<int>{6, 5, 4}));
    ASSERT_EQ(m->vertexCount(), 7);
    EXPECT_EQ(m->vertices()[4], Vector3(0, 5, 0));
    EXPECT_EQ(m->normals().size(), 7u);
    // Vertex 5 is vertex 1 of b. The w of a tangent holds the handedness of the bitangent and has
    // to survive the copy unchanged.
    EXPECT_EQ(m->tangents()[5].w, -1.0f);
    EXPECT_EQ(m->uv(0)[6], Vector2(0.2f, 0.5f));
    // The bounds must cover both sources: x = 3 comes from the fourth vertex of a and y = 5 from
    // b.
    EXPECT_EQ(m->bounds().max(), Vector3(3, 5, 1));
    EXPECT_EQ(m->indexFormat(), engine::IndexFormat::UInt16);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QMMeshUtilityTest, ManualCombineSetsColoursAndSecondChannelOnlyWhenEveryMeshHasThem) {
    Mesh& a = lineMesh(3, 0, {{0, 1, 2}});
    Mesh& b = lineMesh(3, 1, {{0, 1, 2}});
    // Only a receives colours and a second texture channel. A partly filled stream would not match
    // the combined vertex count, so the result is expected to leave both out.
    a.setColors(std::vector<engine::Color>(3, engine::Color::red()));
    a.setUVs(1, std::vector<Vector2>(3, {1, 1}));
    Ref<Mesh> partial = QMMeshUtility::CombineMeshesManually(std::vector<Ref<Mesh>>{a, b});
    EXPECT_TRUE(partial->colors().empty());
    EXPECT_TRUE(partial->uv(1).empty());
    EXPECT_TRUE(partial->normals().empty());

    // With b filled as well, both streams appear at full length, and entry 3 is the first one that
    // belongs to b.
    b.setColors(std::vector<engine::Color>(3, engine::Color::blue()));
    b.setUVs(1, std::vector<Vector2>(3, {2, 2}));
    Ref<Mesh> full = QMMeshUtility::CombineMeshesManually(std::vector<Ref<Mesh>>{a, b});
    ASSERT_EQ(full->colors().size(), 6u);
    EXPECT_EQ(full->colors()[3], engine::Color::blue());
    ASSERT_EQ(full->uv(1).size(), 6u);
    EXPECT_EQ(full->uv(1)[0], Vector2(1, 1));
    EXPECT_EQ(full->uv(1)[5], Vector2(2, 2));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QMMeshUtilityTest, ManualCombineBeyond16BitVertexCountsUses32BitIndexes) {
    // Each mesh alone fits 16-bit indexes, but together they have 80000 vertices, more than 16
    // bits can address. Each triangle uses its mesh's last vertex so that the highest index really
    // occurs.
    Mesh& a = lineMesh(40000, 0, {{0, 1, 39999}});
    Mesh& b = lineMesh(40000, 1, {{39999, 1, 0}});
    Ref<Mesh> m = QMMeshUtility::CombineMeshesManually(std::vector<Ref<Mesh>>{a, b});
    EXPECT_EQ(m->indexFormat(), engine::IndexFormat::UInt32);
    // The offset is 40000, so 39999 becomes 79999. An index cut to 16 bits would come back as
    // 14463 instead.
    EXPECT_EQ(m->getTriangles(1), (std::vector<int>{79999, 40001, 40000}));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QMMeshUtilityTest, ManualCombineOfEntriesMovesEachMeshByItsMatrix) {
    Mesh& a = lineMesh(3, 0, {{0, 1, 2}, {2, 1, 0}});
    shared_test::addStreams(a);
    const Matrix4x4 turn = Matrix4x4::TRS({10, 0, 0}, Quaternion::euler(0, 0, 90), Vector3::one());
    // The same mesh is used twice, with sub-mesh indexes 1 and 0, so that honouring the index
    // would give two sub-meshes and not four.
    const std::vector<CombineInstance> entries = {{a, 1, turn}, {a, 0, Matrix4x4::identity()}};
    Ref<Mesh> m = QMMeshUtility::CombineMeshesManually(std::span<const CombineInstance>(entries));
    // Every sub-mesh of each entry's mesh, whatever its sub-mesh index.
    ASSERT_EQ(m->subMeshCount(), 4);
    // Sub-mesh 2 is the first one of the second entry, shifted by the 3 vertices that the first
    // entry added.
    EXPECT_EQ(m->getTriangles(2), (std::vector<int>{3, 4, 5}));
    // Vertex 1 starts at (1, 0, 1). The quarter turn about Z takes it to (0, 1, 1), and the
    // translation then takes it to (10, 1, 1).
    EXPECT_VEC3_NEAR(m->vertices()[1], Vector3(10, 1, 1), 1e-5f);
    // Directions take the rotation but not the translation: the normal (0, 1, 0) turns to (-1, 0,
    // 0), and the tangent below turns from +X to +Y.
    EXPECT_VEC3_NEAR(m->normals()[0], Vector3(-1, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(Vector3(m->tangents()[1]), Vector3(0, 1, 0), 1e-5f);
    EXPECT_EQ(m->tangents()[1].w, -1.0f);
    // The identity entry must leave its vertices exactly where they were, so this comparison has
    // no tolerance.
    EXPECT_EQ(m->vertices()[4], Vector3(1, 0, 1));
}

TEST_F(QMMeshUtilityTest, EngineCombineTakesFirstSubMeshesMergedOrSeparate) {
    // The second sub-mesh of a is there to be left out; if it were combined, {2, 1, 0} would show
    // up in the merged list.
    Mesh& a = lineMesh(3, 0, {{0, 1, 2}, {2, 1, 0}});
    Mesh& b = lineMesh(3, 1, {{0, 2, 1}});
    const std::vector<Ref<Mesh>> meshes = {a, b};
    Ref<Mesh> merged = QMMeshUtility::CombineMeshes(meshes, true);
    ASSERT_EQ(merged->subMeshCount(), 1);
    // Merging joins the index lists in mesh order, and the {0, 2, 1} of b becomes {3, 5, 4} after
    // the 3 vertices of a.
    EXPECT_EQ(merged->getTriangles(0), (std::vector<int>{0, 1, 2, 3, 5, 4}));
    Ref<Mesh> separate = QMMeshUtility::CombineMeshes(meshes, false);
    ASSERT_EQ(separate->subMeshCount(), 2);
    EXPECT_EQ(separate->getTriangles(1), (std::vector<int>{3, 5, 4}));
    EXPECT_EQ(separate->vertexCount(), 6);
}

TEST_F(QMMeshUtilityTest, PackingGroupsMeshesByMaterialName) {
    Material& a1 = Material::create("Unlit", "A");
    Material& b = Material::create("Unlit", "B");
    // This is a separate material asset that shares only its name with a1, so grouping by object
    // identity would give three groups.
    Material& a2 = Material::create("Unlit", "A");
    Mesh& m1 = lineMesh(3, 1, {{0, 1, 2}});
    Mesh& m2 = lineMesh(3, 2, {{0, 1, 2}});
    Mesh& m3 = lineMesh(3, 3, {{0, 1, 2}});
    // The count is taken after all the inputs exist, so that the comparison at the end sees only
    // what the packing itself creates and leaves behind.
    const size_t assetsBefore = engine::AssetStore::count();

    std::vector<Ref<Material>> materials;
    Ref<Mesh> packed;
    // Materials and meshes are paired by position: mesh i is drawn with material i, so the two
    // lists need the same length and order.
    QMMeshUtility::CombineAndPackMeshes({a1, b, a2}, {m1, m2, m3}, materials, packed);
    ASSERT_EQ(materials.size(), 2u);
    // Groups keep the order in which their names are first met, and the first material of a name
    // stands for the whole group.
    EXPECT_EQ(materials[0], &a1);
    EXPECT_EQ(materials[1], &b);
    ASSERT_EQ(packed->subMeshCount(), 2);
    // A's sub-mesh holds meshes 1 and 3 in that order, B's mesh 2.
    const std::vector<int> first = packed->getTriangles(0);
    ASSERT_EQ(first.size(), 6u);
    // Every source mesh lies at its own y, so the y of a triangle's first vertex tells which mesh
    // it came from, wherever the packing placed its vertices.
    EXPECT_EQ(packed->vertices()[static_cast<size_t>(first[0])].y, 1.0f);
    EXPECT_EQ(packed->vertices()[static_cast<size_t>(first[3])].y, 3.0f);
    EXPECT_EQ(packed->vertices()[static_cast<size_t>(packed->getTriangles(1)[0])].y, 2.0f);
    // Only the result stays in the store.
    EXPECT_EQ(engine::AssetStore::count(), assetsBefore + 1);
}

// Builds an object as the scene combining expects it: a filter holding the mesh, and a renderer
// whose material list runs parallel to the mesh's sub-meshes. The mesh is referenced, not copied,
// so several objects may share one.
GameObject& meshObject(const char* name, Mesh& mesh, std::vector<Ref<Material>> materials, Vector3 position) {
    GameObject& o = GameObject::create(name);
    o.transform().setPosition(position);
    o.addComponent<engine::MeshFilter>().sharedMesh.reset(&mesh);
    o.addComponent<engine::MeshRenderer>().setSharedMaterials(std::move(materials));
    return o;
}

TEST_F(QMMeshUtilityTest, MergedSceneCombineReusesTheRootsRendererAndHolder) {
    Material& red = Material::create("Unlit", "red");
    Material& blue = Material::create("Unlit", "blue");
    GameObject& first = meshObject("first", lineMesh(3, 0, {{0, 1, 2}, {2, 1, 0}}), {red, blue}, {0, 10, 0});
    GameObject& second = meshObject("second", lineMesh(3, 0, {{0, 2, 1}}), {blue}, {5, 0, 0});
    GameObject& root = GameObject::create("root");
    // The root already owns a renderer and a filter here. Combining has to fill these two instead
    // of adding a second pair, which the component counts below would reveal.
    root.addComponent<engine::MeshRenderer>();
    root.addComponent<engine::MeshFilter>();

    EXPECT_TRUE(QMMeshUtility::CombineMeshes(root, {first, second}, true, true));
    EXPECT_EQ(root.getComponents<engine::MeshRenderer>().size(), 1u);
    EXPECT_EQ(root.getComponents<engine::MeshFilter>().size(), 1u);
    Ref<Mesh> m = root.getComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_TRUE(m);
    EXPECT_EQ(m->subMeshCount(), 1);
    // One entry per source sub-mesh, each with the whole vertex list, in world space.
    EXPECT_EQ(m->vertexCount(), 9);
    // Three source sub-meshes of one triangle each give 9 indexes. The first object has two
    // sub-meshes and so brings its 3 vertices twice, which puts the second object's vertices at
    // index 6.
    EXPECT_EQ(m->getTriangles(0).size(), 9u);
    EXPECT_EQ(m->vertices()[0], Vector3(0, 10, 0));
    EXPECT_EQ(m->vertices()[6], Vector3(5, 0, 0));
    // Blue is used by both objects but listed once, in the order the materials are first met.
    EXPECT_EQ(root.getComponent<engine::MeshRenderer>()->sharedMaterials(), (std::vector<Ref<Material>>{red, blue}));

    // A root without them gets one of each.
    GameObject& bare = GameObject::create("bare");
    QMMeshUtility::CombineMeshes(bare, {second}, true, false);
    EXPECT_TRUE(bare.getComponent<engine::MeshRenderer>());
    EXPECT_TRUE(bare.getComponent<engine::MeshFilter>()->sharedMesh);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QMMeshUtilityTest, SeparateSceneCombineCollectsMaterialsWeightsAndBindPoses) {
    Material& red = Material::create("Unlit", "red");
    Material& blue = Material::create("Unlit", "blue");
    Mesh& skinned = lineMesh(3, 0, {{0, 1, 2}, {2, 1, 0}});
    skinned.setBoneWeights(std::vector<engine::BoneWeight>(3, engine::BoneWeight{.weight0 = 1}));
    skinned.setBindposes(std::vector<Matrix4x4>{Matrix4x4::identity()});
    Mesh& other = lineMesh(3, 0, {{0, 2, 1}});
    // This mesh weighs on bone index 1 while the other one uses index 0, so the origin of each
    // copied weight can be told apart.
    other.setBoneWeights(std::vector<engine::BoneWeight>(3, engine::BoneWeight{.weight1 = 1, .boneIndex1 = 1}));
    other.setBindposes(std::vector<Matrix4x4>{Matrix4x4::translate({1, 0, 0})});
    GameObject& a = meshObject("a", skinned, {red, blue}, {0, 2, 0});
    GameObject& b = meshObject("b", other, {blue}, {3, 0, 0});
    // An object with a mesh but no renderer must be passed over. Otherwise its 3 vertices and one
    // bind pose would appear in the counts below.
    GameObject& noRenderer = GameObject::create("holder only");
    noRenderer.addComponent<engine::MeshFilter>().sharedMesh.reset(&other);
    GameObject& root = GameObject::create("root");

    EXPECT_TRUE(QMMeshUtility::CombineMeshes(root, {a, noRenderer, b}, false, false));
    Ref<Mesh> m = root.getComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_TRUE(m);
    ASSERT_EQ(m->subMeshCount(), 2);
    // Each object gives its first sub-mesh only, so sub-mesh 1 belongs to b, with {0, 2, 1} moved
    // up by the 3 vertices of a.
    EXPECT_EQ(m->getTriangles(1), (std::vector<int>{3, 5, 4}));
    EXPECT_EQ(m->vertices()[3], Vector3(3, 0, 0));
    // Unlike the merged case, the materials of the renderers are simply appended in order, so blue
    // is listed for each renderer that uses it.
    EXPECT_EQ(root.getComponent<engine::MeshRenderer>()->sharedMaterials(),
              (std::vector<Ref<Material>>{red, blue, blue}));
    ASSERT_EQ(m->boneWeights().size(), 6u);
    // Entry 4 is vertex 1 of b. Its bone index is copied as it stands, with no offset for the bind
    // poses that came before.
    EXPECT_EQ(m->boneWeights()[4].boneIndex1, 1);
    // Each bind pose times its object's world-to-local matrix.
    ASSERT_EQ(m->bindposes().size(), 2u);
    EXPECT_VEC3_NEAR(m->bindposes()[0].getPosition(), Vector3(0, -2, 0), 1e-5f);
    // The bind pose moves by +1 in x and the inverse of an object at x = 3 moves by -3, which
    // gives -2 together.
    EXPECT_VEC3_NEAR(m->bindposes()[1].getPosition(), Vector3(-2, 0, 0), 1e-5f);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QMMeshUtilityTest, RadiusSearchFindsUsedVerticesFirstMetOrder) {
    Mesh& m = lineMesh(6, 0, {{3, 1, 2}, {2, 1, 4}});  // vertex 0 and 5 are unused
    std::vector<int32_t> found;
    // The starting value is neither a result nor the "none" value, so the checks prove that the
    // search writes it.
    int32_t closest = 7;
    QMMeshUtility::GetIndexesInRadius(m, Vector3(0, 0, 0), 100, found, closest);
    // The indexes come out in the order the triangles name them, and 1 and 2 are listed once
    // although both triangles use them.
    EXPECT_EQ(found, (std::vector<int32_t>{3, 1, 2, 4}));
    // The result is a vertex index, not a position in the found list. Vertex 0 lies exactly at the
    // search point, yet no triangle uses it, so the nearest used vertex is 1.
    EXPECT_EQ(closest, 1);

    // The radius is inclusive: a vertex exactly at the point is found even with radius 0. The list
    // still holds the earlier results on entry, so it also has to be emptied first.
    QMMeshUtility::GetIndexesInRadius(m, Vector3(2, 0, 0), 0, found, closest);
    EXPECT_EQ(found, (std::vector<int32_t>{2}));
    EXPECT_EQ(closest, 2);

    // When nothing is in range, the list is emptied and the closest index becomes -1, which
    // callers must check before indexing with it.
    QMMeshUtility::GetIndexesInRadius(m, Vector3(0, 50, 0), 1, found, closest);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(closest, -1);
}

TEST_F(QMMeshUtilityTest, EqualisedNormalsAreThePlainMeanAtSharedPositions) {
    Mesh& m = Mesh::create();
    // Vertices 0, 2 and 3 share one position. The last has a negative zero, which compares equal
    // to zero but differs in its bits, so grouping by raw bytes would split it off.
    m.setVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {-0.0f, 0, 0}});
    m.setNormals(std::vector<Vector3>{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}});
    QMMeshUtility::EqualizeNormals(m);
    // The sum (1, 1, 0) is divided by all three vertices, the one with a zero normal included, and
    // is not normalised again, so the shared normal is shorter than 1.
    const Vector3 mean(1.0f / 3, 1.0f / 3, 0);
    EXPECT_VEC3_NEAR(m.normals()[0], mean, 1e-6f);
    EXPECT_VEC3_NEAR(m.normals()[2], mean, 1e-6f);
    EXPECT_VEC3_NEAR(m.normals()[3], mean, 1e-6f);
    EXPECT_EQ(m.normals()[1], Vector3(0, 0, 1));

    Mesh& bare = lineMesh(3, 0, {{0, 1, 2}});
    // A mesh without normals must stay without them; equalising neither creates the stream nor
    // fails.
    QMMeshUtility::EqualizeNormals(bare);
    EXPECT_TRUE(bare.normals().empty());
}

TEST_F(QMMeshUtilityTest, FlippingReversesNormalsAndWindingAndTwiceRestores) {
    Mesh& m = lineMesh(5, 0, {{0, 1, 2}, {2, 3, 4}});
    // The second sub-mesh gets a base vertex of 2, so that writing the reversed triangles back
    // without passing it on would show as a changed base vertex.
    m.setTriangles(std::vector<int>{2, 3, 4}, 1, true, 2);
    shared_test::addStreams(m);
    QMMeshUtility::FlipNormals(m);
    EXPECT_EQ(m.normals()[0], Vector3(0, -1, 0));
    // Swapping the first and third index of each triangle reverses its winding. Normals and
    // winding have to flip together, or lighting and culling would disagree about the front side.
    EXPECT_EQ(m.getTriangles(0), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(m.getTriangles(1), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(m.getSubMesh(1).baseVertex, 2);
    QMMeshUtility::FlipNormals(m);
    EXPECT_EQ(m.normals()[0], Vector3(0, 1, 0));
    EXPECT_EQ(m.getTriangles(1), (std::vector<int>{2, 3, 4}));
}

TEST_F(QMMeshUtilityTest, CapsuleFitsTheBoundsTiesGoingToXThenY) {
    struct Case {
        Vector3 size;
        float radius, height;
        int direction;
    };
    // The longest side gives the height and direction, and half of the longer remaining side gives
    // the radius. For {1, 2, 2} Y and Z tie, so the direction is Y with height 2, and the radius
    // is half of Z, 1.
    const Case cases[] = {
        {{2, 4, 1}, 1.0f, 4.0f, 1}, {{3, 3, 1}, 1.5f, 3.0f, 0}, {{1, 2, 2}, 1.0f, 2.0f, 1},
        {{1, 1, 5}, 0.5f, 5.0f, 2}, {{2, 2, 2}, 1.0f, 2.0f, 0}, {{0, 0, 0}, 0.0f, 0.0f, 0},
    };
    GameObject& o = GameObject::create("capsule");
    // One collider serves all the cases, so each fit has to overwrite whatever the previous one
    // left in it.
    engine::CapsuleCollider& capsule = o.addComponent<engine::CapsuleCollider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size);
        Mesh& m = Mesh::create();
        // Two opposite corners are enough to give bounds of exactly this size, and the offset
        // centre proves that the capsule follows the bounds and not the origin.
        m.setVertices(std::vector<Vector3>{Vector3(1, 2, 3) - c.size * 0.5f, Vector3(1, 2, 3) + c.size * 0.5f});
        QMMeshUtility::MatchCapsuleColliderToBounds(m, capsule);
        EXPECT_FLOAT_EQ(capsule.radius(), c.radius);
        EXPECT_FLOAT_EQ(capsule.height(), c.height);
        EXPECT_EQ(capsule.direction(), c.direction);
        EXPECT_VEC3_NEAR(capsule.center(), Vector3(1, 2, 3), 1e-6f);
    }
    Mesh& empty = Mesh::create();
    QMMeshUtility::MatchCapsuleColliderToBounds(empty, capsule);
    EXPECT_EQ(capsule.radius(), 0.0f);
    EXPECT_EQ(capsule.height(), 0.0f);
}

TEST_F(QMMeshUtilityTest, CombineEntryTransformsApplyAfterTheEntryAndSkipNeutralArguments) {
    Mesh& m = lineMesh(3, 0, {{0, 1, 2}});
    CombineInstance ci{m, 0, Matrix4x4::translate({0, 0, 5})};
    const Matrix4x4 start = ci.transform;

    QMMeshUtility::QMTranslateCombine(ci, Vector3::zero());
    // A turn of 0.1 degrees still counts as no rotation, while the 1 degree turn further down has
    // to take effect, so the limit lies between the two.
    QMMeshUtility::QMRotateCombine(ci, Vector3(1, 1, 1), Quaternion::angleAxis(0.1f, Vector3(0.3f, 1, 0).normalized()));
    QMMeshUtility::QMRotateCombine(ci, Vector3(1, 1, 1), Vector3::zero());
    QMMeshUtility::QMScaleCombine(ci, Vector3(1, 1, 1), Vector3::one());
    // The elements are compared exactly. Moving to the pivot and back with a neutral argument
    // could still leave rounding errors, so the matrix must not be touched at all.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ci.transform.m[i], start.m[i]);

    QMMeshUtility::QMRotateCombine(ci, Vector3(0, 0, 0), Quaternion::angleAxis(1.0f, Vector3::up()));
    EXPECT_FALSE(ci.transform.getPosition() == Vector3(0, 0, 5));

    CombineInstance moved{m, 0, Matrix4x4::translate({0, 0, 5})};
    QMMeshUtility::QMRotateCombine(moved, Vector3(0, 0, 0), Vector3(0, 90, 0));
    // Mapping the origin shows where the entry now places its mesh. A quarter turn about Y carries
    // (0, 0, 5) to (5, 0, 0), which shows that the rotation acts on the placed mesh and not before
    // its translation.
    EXPECT_VEC3_NEAR(moved.transform.multiplyPoint3x4({0, 0, 0}), Vector3(5, 0, 0), 1e-5f);
    QMMeshUtility::QMScaleCombine(moved, Vector3(1, 0, 0), Vector3(2, 2, 2));
    // Scaling by 2 about x = 1 doubles the distance to the pivot: 1 + (5 - 1) * 2 = 9.
    EXPECT_VEC3_NEAR(moved.transform.multiplyPoint3x4({0, 0, 0}), Vector3(9, 0, 0), 1e-5f);
    QMMeshUtility::QMTranslateCombine(moved, Vector3(0, 1, 0));
    EXPECT_VEC3_NEAR(moved.transform.multiplyPoint3x4({0, 0, 0}), Vector3(9, 1, 0), 1e-5f);
}

TEST_F(QMMeshUtilityTest, WorldBoundsEncloseTheTransformedBox) {
    Mesh& m = Mesh::create();
    m.setVertices(std::vector<Vector3>{{-1, -2, -3}, {1, 2, 3}});
    // The box has extents (1, 2, 3). A quarter turn about Y swaps X and Z, so the enclosing world
    // box has extents (3, 2, 1) around the moved centre.
    const CombineInstance ci{m, 0, Matrix4x4::TRS({10, 0, 0}, Quaternion::euler(0, 90, 0), Vector3::one())};
    const engine::Bounds b = QMMeshUtility::GetBoundsWorldSpace(ci);
    EXPECT_VEC3_NEAR(b.center, Vector3(10, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(b.extents, Vector3(3, 2, 1), 1e-5f);
    EXPECT_EQ(QMMeshUtility::PointFromBBox({1, 1, 1}, {2, 3, 4}), Vector3(3, 4, 5));
}

TEST_F(QMMeshUtilityTest, VertexListTransformsWorkInPlace) {
    Mesh& m = lineMesh(3, 0, {{0, 1, 2}});
    std::vector<Vector3> v = QMMeshUtility::CreateVertexList(m);
    EXPECT_EQ(v, m.vertices());
    QMMeshUtility::QMTranslateVertices(v, {0, 1, 0});
    EXPECT_EQ(v[2], Vector3(2, 1, 0));
    // The pivot comes last here, whereas the combine-entry functions take it before the rotation.
    // Vertex 2 is (2, 0, 0) from the pivot, turns to (0, 2, 0) and ends at (0, 3, 0).
    QMMeshUtility::QMRotateVertices(v, Quaternion::euler(0, 0, 90), Vector3(0, 1, 0));
    EXPECT_VEC3_NEAR(v[2], Vector3(0, 3, 0), 1e-5f);
    QMMeshUtility::QMScaleVertices(v, Vector3(1, 2, 3), Vector3(0, 1, 0));
    EXPECT_VEC3_NEAR(v[2], Vector3(0, 5, 0), 1e-5f);
    // Vertex 1 was at (0, 2, 1) after the turn, which is (0, 1, 1) from the pivot. Scaled by (1,
    // 2, 3) that is (0, 2, 3), and adding the pivot gives (0, 3, 3).
    EXPECT_VEC3_NEAR(v[1], Vector3(0, 3, 3), 1e-5f);
}

TEST_F(QMMeshUtilityTest, TextureListsAndRecalculation) {
    Mesh& m = lineMesh(3, 0, {{0, 1, 2}});
    // The triangle gets real area and matching texture coordinates, because tangents are derived
    // from how the coordinates change across a face.
    m.setVertices(std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.setUVs(0, std::vector<Vector2>{{0, 0}, {0, 1}, {1, 0}});
    EXPECT_EQ(QMMeshUtility::CreateUVList(m, 0)[1], Vector2(0, 1));
    // A channel that holds nothing and a channel number as high as 9 both give an empty list, so
    // callers need only one check.
    EXPECT_TRUE(QMMeshUtility::CreateUVList(m, 3).empty());
    EXPECT_TRUE(QMMeshUtility::CreateUVList(m, 9).empty());
    QMMeshUtility::RecalculateMeshData(m, true);
    ASSERT_EQ(m.normals().size(), 3u);
    EXPECT_EQ(m.tangents().size(), 3u);
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
