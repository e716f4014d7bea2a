// Skinned-mesh combining: one bone list with repeated bones folded in the weights and bind poses, world
// space vertices and blend shapes, the malformed-mesh error, and the two bone queries.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "shared/utility/QMSkinnedMeshUtility.h"
#include "tests/support/engine_test.h"

using engine::BoneWeight;
using engine::GameObject;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Ref;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::Vector3;
using Quillmarsh::Shared::Utility::QMSkinnedMeshUtility;

namespace {

// Gives a recognisable bind pose, whose x offset tells in the combined mesh which source bone it
// came from.
Matrix4x4 marker(float x) { return Matrix4x4::translate({x, 0, 0}); }

// Compares element by element without tolerance, so an expected matrix has to be the same product
// in the same order as the combined one.
bool same(const Matrix4x4& a, const Matrix4x4& b) {
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

// A triangle at the renderer's origin, every vertex fully on bone `bone`, with one bind pose per bone.
Mesh& triangle(int bone, std::vector<Matrix4x4> bindposes, bool weights = true) {
    Mesh& m = Mesh::create("triangle");
    m.setVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.setNormals(std::vector<Vector3>(3, {0, 0, -1}));
    m.setUVs(0, std::vector<engine::Vector2>{{0, 0}, {1, 0}, {0, 1}});
    // The order 0, 2, 1 makes the face point to -Z, in agreement with the normals set above.
    m.setTriangles(std::vector<int>{0, 2, 1});
    // Leaving the weights out gives a mesh that has bind poses but no weight entries, which is
    // what the malformed-mesh test needs.
    if (weights) m.setBoneWeights(std::vector<BoneWeight>(3, BoneWeight{.weight0 = 1, .boneIndex0 = bone}));
    m.setBindposes(bindposes);
    return m;
}

class QMSkinnedMeshUtilityTest : public testing_support::EngineTest {
protected:
    GameObject& skeleton = GameObject::create("skeleton");
    // These members are initialised in the order they are declared, and each child takes its
    // parent by reference, so the skeleton has to stay first and the hips ahead of both arms.
    Transform& hips = child("hips", skeleton.transform());
    Transform& armA = child("armA", hips);
    Transform& armB = child("armB", hips);
    GameObject& root = GameObject::create("root");

    static Transform& child(const char* name, Transform& parent) {
        GameObject& o = GameObject::create(name);
        o.transform().setParent(&parent, false);
        return o.transform();
    }

    // Creates an object with a skinned renderer at a world position. The bone order must match the
    // mesh's bind poses, because the weights name bones by their place in this list. Every
    // renderer gets a material of its own, so the combined list can be counted.
    Ref<SkinnedMeshRenderer> renderer(const char* name, Vector3 position, Mesh& mesh, std::vector<Ref<Transform>> bones,
                                      Transform& rootBone) {
        GameObject& o = GameObject::create(name);
        o.transform().setPosition(position);
        auto& r = o.addComponent<SkinnedMeshRenderer>();
        r.sharedMesh.reset(&mesh);
        r.bones = std::move(bones);
        r.rootBone.reset(&rootBone);
        r.setSharedMaterials(
            {Ref<engine::Material>(&engine::Material::create("Unlit", std::string(name) + " material"))});
        return Ref<SkinnedMeshRenderer>(&r);
    }
};

TEST_F(QMSkinnedMeshUtilityTest, ARepeatedBoneStaysListedButWeightsAndBindPosesPointAtItsFirstPlace) {
    // A's bones are [hips, armA]; B's are [armB, hips], its vertices on its hips.
    auto a = renderer("A", {1, 0, 0}, triangle(0, {marker(1), marker(2)}), {&hips, &armA}, hips);
    // The two bones of A come first, so B's bone 1 is number 3 in the combined list. That is the
    // hips again, already present at place 0.
    auto b = renderer("B", {0, 0, 2}, triangle(1, {marker(3), marker(4)}), {&armB, &hips}, hips);

    ASSERT_TRUE(QMSkinnedMeshUtility::CombineSkinnedMeshes(root, {a, b}, false));
    Ref<SkinnedMeshRenderer> combined = root.getComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(combined && combined->sharedMesh);
    const Mesh& mesh = *combined->sharedMesh;

    // All four entries stay in the list. Removing the repeated one would shift the places after it
    // and break the match between bones and bind poses.
    ASSERT_EQ(combined->bones.size(), 4u);
    EXPECT_EQ(combined->bones[0], &hips);
    EXPECT_EQ(combined->bones[2], &armB);
    EXPECT_EQ(combined->bones[3], &hips);
    ASSERT_EQ(mesh.boneWeights().size(), 6u);
    EXPECT_EQ(mesh.boneWeights()[0].boneIndex0, 0);
    EXPECT_EQ(mesh.boneWeights()[3].boneIndex0, 0);  // B's hips, bone 3, folded onto bone 0

    // Bind poses times each renderer's world-to-local matrix; the repeated hips takes bind pose 0.
    const Matrix4x4 toA = a->transform().worldToLocalMatrix(), toB = b->transform().worldToLocalMatrix();
    ASSERT_EQ(mesh.bindposes().size(), 4u);
    EXPECT_TRUE(same(mesh.bindposes()[1], marker(2) * toA));
    EXPECT_TRUE(same(mesh.bindposes()[2], marker(3) * toB));
    // The vertices weighing on B's hips now point at bone 0, so place 3 repeats A's bind pose,
    // marker(1), and not B's own marker(4).
    EXPECT_TRUE(same(mesh.bindposes()[3], marker(1) * toA));

    // World-space vertices, one sub-mesh per source sub-mesh, the materials of both.
    EXPECT_VEC3_NEAR(mesh.vertices()[1], Vector3(2, 0, 0), 1e-6f);
    // Vertex 4 is B's vertex 1: (1, 0, 0) moved by B's position (0, 0, 2).
    EXPECT_VEC3_NEAR(mesh.vertices()[4], Vector3(1, 0, 2), 1e-6f);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(combined->sharedMaterials().size(), 2u);
    EXPECT_EQ(combined->rootBone, &hips);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(QMSkinnedMeshUtilityTest, OnlyTheFirstFrameOfAShapeNameIsCarriedMovedIntoWorldSpace) {
    Mesh& meshA = triangle(0, {marker(1)});
    const std::vector<Vector3> right(3, {1, 0, 0});
    // Only this frame also has normal deltas, so the test can follow them into the combined mesh.
    meshA.addBlendShapeFrame("smile", 10, right, right);
    meshA.addBlendShapeFrame("smile", 20, std::vector<Vector3>(3, {5, 0, 0}));
    meshA.addBlendShapeFrame("smile", 30, std::vector<Vector3>(3, {6, 0, 0}));
    Mesh& meshB = triangle(0, {marker(1)});
    // The name is already taken by the first mesh, so this frame must be dropped; its y delta of 7
    // would be easy to spot if it were added.
    meshB.addBlendShapeFrame("smile", 50, std::vector<Vector3>(3, {0, 7, 0}));
    meshB.addBlendShapeFrame("blink", 100, std::vector<Vector3>(3, {0, 0, 1}));
    auto a = renderer("A", {0, 0, 0}, meshA, {&hips}, hips);
    // The turn has to reach the deltas as well, or the shape would still move along the renderer's
    // old local axes after combining.
    a->transform().setRotation(engine::Quaternion::euler(0, 90, 0));  // +X turns to -Z
    auto b = renderer("B", {3, 0, 0}, meshB, {&hips}, hips);

    ASSERT_TRUE(QMSkinnedMeshUtility::CombineSkinnedMeshes(root, {a, b}, false));
    const Mesh& mesh = *root.getComponent<SkinnedMeshRenderer>()->sharedMesh;
    ASSERT_EQ(mesh.blendShapeCount(), 2);
    ASSERT_EQ(mesh.getBlendShapeFrameCount(0), 1);
    EXPECT_EQ(mesh.getBlendShapeName(0), "smile");
    EXPECT_EQ(mesh.getBlendShapeFrameWeight(0, 0), 10);
    std::vector<Vector3> dv, dn, dt;
    mesh.getBlendShapeFrameVertices(0, 0, dv, dn, dt);
    // A frame covers the vertices of the whole combined mesh, 3 + 3 = 6, and not just those of the
    // mesh it came from.
    ASSERT_EQ(dv.size(), 6u);
    // Deltas are directions, so only the rotation applies: (1, 0, 0) becomes (0, 0, -1).
    EXPECT_VEC3_NEAR(dv[0], Vector3(0, 0, -1), 1e-6f);
    EXPECT_VEC3_NEAR(dn[2], Vector3(0, 0, -1), 1e-6f);
    EXPECT_VEC3_NEAR(dv[3], Vector3::zero(), 0);  // B's vertices have no deltas for the repeated name
    mesh.getBlendShapeFrameVertices(1, 0, dv, dn, dt);
    EXPECT_VEC3_NEAR(dv[0], Vector3::zero(), 0);
    // The vertices of A come first and have zero deltas for "blink". B is not rotated, and its
    // position of x = 3 must not leak into the delta.
    EXPECT_VEC3_NEAR(dv[5], Vector3(0, 0, 1), 1e-6f);
}

TEST_F(QMSkinnedMeshUtilityTest, AMeshWithoutBoneWeightsFailsWithTheMalformedMeshError) {
    auto a = renderer("A", {0, 0, 0}, triangle(0, {marker(1)}), {&hips}, hips);
    // Only A brings bone weights, so the combined mesh has 3 weights for 6 vertices, the two
    // numbers quoted in the error text.
    auto b = renderer("B", {0, 0, 0}, triangle(0, {marker(1)}, false), {&hips}, hips);
    // The count is taken once both source meshes exist, so any difference afterwards comes from
    // the failed combine.
    const size_t assets = engine::AssetStore::count();

    EXPECT_FALSE(QMSkinnedMeshUtility::CombineSkinnedMeshes(root, {a, b}, false));
    EXPECT_EQ(
        testing_support::texts(log),
        std::vector<std::string>{"Combining meshes failed! Malformed mesh detected.\nThe mesh is not clean, it has "
                                 "vertices that share the same positions.\nNumber of bone weights: 3. Number of "
                                 "vertices: 6."});
    // The renderer is added to the root before the failure and stays there, but without a mesh. A
    // caller therefore has to go by the return value and not by the presence of the component.
    Ref<SkinnedMeshRenderer> added = root.getComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(added);
    EXPECT_FALSE(added->sharedMesh);
    EXPECT_EQ(engine::AssetStore::count(), assets);  // the combined mesh was not kept
}

TEST_F(QMSkinnedMeshUtilityTest, TheUppermostRootBoneIsTheFirstWithoutAnAncestorAmongTheBones) {
    // Sibling root bones under a parent outside both hierarchies: the first renderer's root.
    auto a = renderer("A", {}, triangle(0, {}), {}, armA);
    auto b = renderer("B", {}, triangle(0, {}), {}, armB);
    // The hips are an ancestor of both arms but are not the root bone of either renderer, so they
    // do not count and the first arm is returned.
    EXPECT_EQ(QMSkinnedMeshUtility::GetMostUpperRootBone({a, b}), &armA);
    // A root bone above the other wins, wherever it stands in the list.
    auto c = renderer("C", {}, triangle(0, {}), {}, hips);
    // armA has the hips above it among the given root bones, so it is passed over although its
    // renderer comes first.
    EXPECT_EQ(QMSkinnedMeshUtility::GetMostUpperRootBone({a, c}), &hips);
    EXPECT_EQ(QMSkinnedMeshUtility::GetMostUpperRootBoneLegacy({a, c}), &hips);
    EXPECT_EQ(QMSkinnedMeshUtility::GetMostUpperRootBoneLegacy({a, b}), &armA);  // equal depths: the first
    // With no renderers there is no candidate, and the result is null.
    EXPECT_FALSE(QMSkinnedMeshUtility::GetMostUpperRootBone({}));
}

TEST_F(QMSkinnedMeshUtilityTest, ABoneHasWeightsWhenAnySlotNamesItWhateverTheSlotsWeight) {
    // Every vertex weighs fully on bone 1; its unused slots (weight 0) hold index 0.
    auto r = renderer("R", {}, triangle(1, {marker(1), marker(2)}), {&hips, &armA}, hips);
    EXPECT_TRUE(QMSkinnedMeshUtility::DoesBoneHaveWeights(*r, "armA"));
    // The hips carry no real weight here. They are reported only because the empty slots of each
    // vertex hold index 0, so a true result does not prove that the bone moves any vertex.
    EXPECT_TRUE(QMSkinnedMeshUtility::DoesBoneHaveWeights(*r, "hips"));
    // armB exists in the skeleton but is not among this renderer's bones, so the answer is false
    // and not an error; the next check shows that names are matched with their case.
    EXPECT_FALSE(QMSkinnedMeshUtility::DoesBoneHaveWeights(*r, "armB"));
    EXPECT_FALSE(QMSkinnedMeshUtility::DoesBoneHaveWeights(*r, "Hips"));
}

}  // namespace
