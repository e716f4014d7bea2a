// A chunk of a cut-off limb made into a part object of its own.

#include <gtest/gtest.h>

#include "dismemberment/CutUtility.h"
#include "dismemberment/RendMesh.h"
#include "dismemberment/RendMultiCut.h"
#include "dismemberment/RendTags.h"
#include "engine/mesh/mesh_filter.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace Quillmarsh::Rendvane;
using namespace testing_support;
using engine::GameObject;
using engine::Vector3;

namespace {
// A part root that does nothing itself; the chunk only needs its name and character.
class StubMultiCut : public RendMultiCut {
    ENGINE_CLASS(StubMultiCut, RendMultiCut)
public:
    using Objects = std::vector<engine::Ref<GameObject>>;
    // The overrides do nothing, so calls that reach this root leave the character unchanged.
    void ExecuteCut(const std::string&, Vector3) override {}
    void ExecuteCut(const std::string&, Vector3, Vector3) override {}
    void ExecuteCut(const std::string&, Vector3, engine::Ref<GameObject>&) override {}
    void ExecuteCut(const std::string&, Vector3, Vector3, engine::Ref<GameObject>&) override {}
    void SpawnCutParticles(Vector3, Vector3) override {}
    void ExecuteExplosion() override {}
    void ExecuteExplosion(float) override {}
    void ExecuteExplosion(Vector3, float) override {}
    void ExecuteExplosion(Objects&) override {}
    void ExecuteExplosion(float, Objects&) override {}
    void ExecuteExplosion(Vector3, float, Objects&) override {}
};
}  // namespace

// Follows one chunk of the lower arm from the posed character to a separate object, then checks
// the returned record, the object's components and the registration with the character.
TEST(ChunkObject, IsPosedCappedNamedAfterItsRootAndRoutesToIt) {
    // Locals are destroyed in reverse order, so the log capture outlives the runtime and the
    // runtime outlives the character's handles.
    engine::LogCapture log;
    engine::Runtime runtime;
    TestCharacter c = makeTestCharacter();
    Rendvane& r = *c.rendvane;
    // Moving the character off the origin makes the position check below meaningful; a part left
    // at the origin would fail it.
    c.root->transform().setPosition({1, 0, 0});
    GameObject& root = GameObject::create("Character - UpperArm - 1");
    RendMultiCut& multiCut = root.addComponent<StubMultiCut>();
    // The link to the character has to be in place before the part is made, because the new object
    // is registered with that character.
    multiCut._rendvane = c.rendvane;

    // The bake fills the mesh whose vertices are passed on below, so it must come after the move
    // and before the part is created.
    r.smr->bakeMesh(*r.bakedMesh);
    ChunkClass& chunk = *r.GetBonesClassPair("LowerArm").bonesClass->chunkClasses[1];
    const SubModuleObjectClass record =
        CutUtility::CreateSubModuleObjectClass(multiCut, chunk, r.smr->transform(), r.bakedMesh->vertices(), BoneTag::Arm);

    ASSERT_TRUE(record.obj);
    // The name joins the root's name, the bone and the chunk's index; the last 1 is the index of
    // the chunk, the one before it belongs to the root.
    EXPECT_EQ(record.obj->name(), "Character - UpperArm - 1 - LowerArm - 1");
    EXPECT_EQ(record.obj->transform().parent(), nullptr);
    EXPECT_VEC3_NEAR(record.obj->transform().position(), Vector3(1, 0, 0), 1e-6f);
    // The part uses the chunk's own mesh and not a copy, so a change to one shows in the other.
    EXPECT_EQ(record.mesh.get(), chunk.mesh.get());
    EXPECT_EQ(record.obj->getComponent<engine::MeshFilter>()->sharedMesh.get(), chunk.mesh.get());
    EXPECT_TRUE(record.renderer);
    // One cut centre is expected for each index class of the chunk.
    EXPECT_EQ(record.cutCenters.size(), chunk.indexClasses.size());
    EXPECT_EQ(record.boundsSize, chunk.boundsSize);
    EXPECT_EQ(record.boneTag, BoneTag::Arm);
    EXPECT_EQ(record.obj->getComponent<RendTags>()->boneTag, BoneTag::Arm);
    EXPECT_EQ(record.mass, 1.0f);
    EXPECT_EQ(record.force, Vector3::zero());
    const auto rendMesh = record.obj->getComponent<RendMesh>();
    ASSERT_TRUE(rendMesh);
    EXPECT_EQ(rendMesh->_rendMultiCut.get(), &multiCut);
    EXPECT_EQ(rendMesh->_boneName, "LowerArm");
    const auto created = r.GetCreatedObjects();
    EXPECT_NE(std::find(created.begin(), created.end(), record.obj), created.end()) << "registered with the character";
}
