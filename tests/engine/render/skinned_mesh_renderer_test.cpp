// Skinning on the CPU: baking the current pose, missing and destroyed bones, cloning and drawing.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// A character at (1, 0, 2) turned 30 degrees about Y, with a hip bone at its origin and an arm bone
// one unit up. Vertices 0, 1 follow the hip, 2, 3 the arm, 4 both half and half.
class SkinnedTest : public testing_support::EngineTest {
protected:
    // Builds the character in its bind pose, so the untouched fixture bakes to the rest vertices.
    // The bones must be placed before the bind poses are taken from them, and bones, bind poses
    // and weight indices all use the same order: hip 0, arm 1.
    SkinnedTest() {
        character = &GameObject::create("character");
        character->transform().setPosition({1, 0, 2});
        character->transform().setRotation(Quaternion::euler(0, 30, 0));
        hip = &GameObject::create("hip").transform();
        // With false the local transform is kept, so the hip lands on the character's origin
        // instead of staying at the world origin.
        hip->setParent(&character->transform(), false);
        arm = &GameObject::create("arm").transform();
        arm->setParent(hip, false);
        arm->setLocalPosition({0, 1, 0});

        mesh = &Mesh::create("body");
        rest = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 2, 0}, {0, 2, 1}, {0, 1, 0}};
        mesh->setVertices(rest);
        mesh->setNormals(std::vector<Vector3>(5, Vector3::up()));
        // The w of -1 is a handedness sign, chosen so that a bake which resets it to 1 would be
        // noticed.
        mesh->setTangents(std::vector<Vector4>(5, Vector4(1, 0, 0, -1)));
        mesh->setTriangles(std::vector<int>{0, 2, 1, 2, 3, 4});
        std::vector<BoneWeight> w(5);
        // Indices that aren't set stay at 0, the hip. Vertex 4 relies on this for its first half.
        w[0].weight0 = w[1].weight0 = 1;
        w[2].weight0 = w[3].weight0 = 1, w[2].boneIndex0 = w[3].boneIndex0 = 1;
        w[4].weight0 = 0.5f, w[4].weight1 = 0.5f, w[4].boneIndex1 = 1;
        mesh->setBoneWeights(w);
        // Each bind pose takes a point from mesh space through the world into the bone's space at
        // rest. Multiplied by the bone's current world matrix, it moves the point only as far as
        // the bone has moved since.
        const Matrix4x4 toWorld = character->transform().localToWorldMatrix();
        mesh->setBindposes(std::vector<Matrix4x4>{hip->worldToLocalMatrix() * toWorld, arm->worldToLocalMatrix() * toWorld});

        smr = &character->addComponent<SkinnedMeshRenderer>();
        smr->sharedMesh = *mesh;
        smr->bones = {*hip, *arm};
        smr->rootBone = *hip;
        baked = &Mesh::create("baked");
    }

    // Plain pointers to engine objects the fixture doesn't own. One becomes unusable once a test
    // destroys its object.
    GameObject* character;
    Transform *hip, *arm;
    Mesh* mesh;
    Mesh* baked;
    SkinnedMeshRenderer* smr;
    std::vector<Vector3> rest;
};

TEST_F(SkinnedTest, AMeshAtItsBindPoseBakesToItsOwnVertices) {
    smr->bakeMesh(*baked);
    ASSERT_EQ(baked->vertexCount(), 5);
    for (size_t i = 0; i < rest.size(); ++i) EXPECT_VEC3_NEAR(baked->vertices()[i], rest[i], 1e-5f);
    EXPECT_VEC3_NEAR(baked->normals()[3], Vector3::up(), 1e-5f);
    EXPECT_EQ(baked->triangles(), mesh->triangles());
    // The result is an ordinary static mesh: the pose is already in its vertices, so it has no
    // weights or bind poses to apply again.
    EXPECT_TRUE(baked->boneWeights().empty());
    EXPECT_TRUE(baked->bindposes().empty());

    // Moving the whole character moves nothing relative to it.
    character->transform().setPosition({-4, 3, 7});
    character->transform().setRotation(Quaternion::euler(10, -70, 5));
    // Baked vertices are relative to the renderer's transform, and the bones are its children, so
    // the common movement cancels out.
    smr->bakeMesh(*baked);
    for (size_t i = 0; i < rest.size(); ++i) EXPECT_VEC3_NEAR(baked->vertices()[i], rest[i], 1e-5f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(SkinnedTest, TurningOneBoneMovesItsVerticesAndBlendsTheSharedOne) {
    arm->setLocalRotation(Quaternion::euler(0, 0, 90));  // about Z at the joint (0, 1, 0)
    smr->bakeMesh(*baked);
    const auto& v = baked->vertices();
    EXPECT_VEC3_NEAR(v[0], rest[0], 1e-5f);
    EXPECT_VEC3_NEAR(v[1], rest[1], 1e-5f);
    // The rest position (0, 2, 0) is (0, 1, 0) from the joint. A quarter turn about Z makes that
    // (-1, 0, 0), and adding the joint gives (-1, 1, 0).
    EXPECT_VEC3_NEAR(v[2], Vector3(-1, 1, 0), 1e-5f);
    EXPECT_VEC3_NEAR(v[3], Vector3(-1, 1, 1), 1e-5f);
    EXPECT_VEC3_NEAR(v[4], Vector3(0, 1, 0), 1e-5f);  // on the joint either way
    EXPECT_VEC3_NEAR(baked->normals()[2], Vector3(-1, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(Vector3(baked->tangents()[2]), Vector3(0, 1, 0), 1e-5f);
    // The direction turns with the bone, but w is a sign and must pass through unchanged.
    EXPECT_EQ(baked->tangents()[2].w, -1.0f);
    // The two bones turn this normal differently. Their half and half blend is shorter than 1, so
    // it has to be normalized again, to about (-0.71, 0.71, 0).
    EXPECT_VEC3_NEAR(baked->normals()[4], (Vector3(0, 1, 0) + Vector3(-1, 0, 0)).normalized(), 1e-5f);

    // The world positions of the baked mesh are where the bones put them.
    EXPECT_VEC3_NEAR(character->transform().transformPoint(v[3]), arm->transformPoint({0, 1, 1}), 1e-5f);
}

TEST_F(SkinnedTest, BakingWithAndWithoutTheRendererScale) {
    character->transform().setLocalScale({2, 2, 2});
    // Taken again because the scale is now part of both the bone and the character matrices; the
    // old bind poses would count it as a movement of the bones.
    mesh->setBindposes(std::vector<Matrix4x4>{hip->worldToLocalMatrix() * character->transform().localToWorldMatrix(),
                                              arm->worldToLocalMatrix() * character->transform().localToWorldMatrix()});
    // With true the renderer's scale is divided out, for a mesh drawn under the same scaled
    // transform. With false it stays in the vertices: (0, 2, 1) becomes (0, 4, 2).
    smr->bakeMesh(*baked, true);
    EXPECT_VEC3_NEAR(baked->vertices()[3], rest[3], 1e-5f);
    smr->bakeMesh(*baked, false);
    EXPECT_VEC3_NEAR(baked->vertices()[3], rest[3] * 2.0f, 1e-5f);
}

TEST_F(SkinnedTest, ADestroyedBoneCountsAsItsBindPose) {
    arm->setLocalRotation(Quaternion::euler(0, 0, 90));
    hip->setLocalPosition({0, 5, 0});
    destroyImmediate(&arm->gameObject());
    // The slot remains in the array but its reference tests as null, so the indices of the other
    // bones don't shift.
    ASSERT_FALSE(smr->bones[1]);
    smr->bakeMesh(*baked);
    const auto& v = baked->vertices();
    // The hip still applies its shift of 5. Vertex 2 follows only the lost arm and stays at rest,
    // without the hip's movement, and vertex 4 gets half the shift, 2.5.
    EXPECT_VEC3_NEAR(v[0], rest[0] + Vector3(0, 5, 0), 1e-5f);
    EXPECT_VEC3_NEAR(v[2], rest[2], 1e-5f);
    EXPECT_VEC3_NEAR(v[4], rest[4] + Vector3(0, 2.5f, 0), 1e-5f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(SkinnedTest, WeightsNamingABoneTheRendererLacksStayAtTheBindPose) {
    std::vector<BoneWeight> w = mesh->boneWeights();
    // Index 7 is past the end of the two bones. Only vertex 3 uses it, so vertex 2 must still
    // follow the arm.
    w[3].boneIndex0 = 7;
    mesh->setBoneWeights(w);
    arm->setLocalRotation(Quaternion::euler(0, 0, 90));
    smr->bakeMesh(*baked);
    EXPECT_TRUE(log.contains("name bone 7, but the renderer has 2 bones"));
    EXPECT_VEC3_NEAR(baked->vertices()[3], rest[3], 1e-5f);
    EXPECT_VEC3_NEAR(baked->vertices()[2], Vector3(-1, 1, 0), 1e-5f);

    // One bone in the array for two bind poses: the second counts as its bind pose.
    log.clear();
    smr->bones.pop_back();
    // The arm is still turned, but without its slot the turn no longer reaches vertex 2.
    smr->bakeMesh(*baked);
    EXPECT_TRUE(log.contains("the renderer has 1 bones"));
    EXPECT_VEC3_NEAR(baked->vertices()[2], rest[2], 1e-5f);

    smr->sharedMesh = nullptr;
    smr->bakeMesh(*baked);
    EXPECT_TRUE(log.contains("has no mesh to bake"));
    // Baking without a mesh empties the output, so the five vertices of the previous bake don't
    // linger.
    EXPECT_EQ(baked->vertexCount(), 0);
}

TEST_F(SkinnedTest, AClonePointsAtItsOwnBonesAndDrawsItsPose) {
    // References to objects inside the cloned hierarchy are redirected to their copies, while the
    // mesh, which lies outside it, stays shared.
    const Ref<GameObject> clone = instantiate(Ref<GameObject>(*character));
    const Ref<SkinnedMeshRenderer> c = clone->getComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(c->bones.size(), 2u);
    EXPECT_EQ(c->bones[1]->name(), "arm");
    EXPECT_NE(c->bones[1], Ref<Transform>(*arm));
    EXPECT_TRUE(c->bones[1]->isChildOf(clone->transform()));
    EXPECT_EQ(c->rootBone, c->bones[0]);
    EXPECT_EQ(c->sharedMesh, Ref<Mesh>(*mesh));

    c->bones[1]->setLocalRotation(Quaternion::euler(0, 0, 90));
    Matrix4x4 toWorld;
    // Gives the posed mesh to draw and fills in the matrix that goes with it. The pose comes from
    // the clone's bones, so the original must still bake to its rest shape.
    const Mesh* drawn = c->meshForDrawing(toWorld);
    ASSERT_TRUE(drawn);
    EXPECT_VEC3_NEAR(drawn->vertices()[2], Vector3(-1, 1, 0), 1e-5f);
    smr->bakeMesh(*baked);
    EXPECT_VEC3_NEAR(baked->vertices()[2], rest[2], 1e-5f);  // the original did not move

    // Bounds follow the pose only when asked to.
    c->updateWhenOffscreen = false;
    // When off, the bounds are those of the mesh at rest, even though the arm is turned.
    EXPECT_VEC3_NEAR(c->localBounds().size(), mesh->bounds().size(), 1e-5f);
    c->updateWhenOffscreen = true;
    // The turned arm takes vertices 2 and 3 to x = -1, beyond the rest minimum of -0.5.
    EXPECT_NEAR(c->localBounds().min().x, -1.0f, 1e-5f);
}

}  // namespace
