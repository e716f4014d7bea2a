// The explosion module on the test character: the chunks it makes and their names, forces, caps and
// materials, earlier cuts, play and edit mode, the hand-out to the sub-modules, the reset, and the
// meshes and objects of repeated lives.

#include <gtest/gtest.h>

#include "dismemberment/RendBone.h"
#include "dismemberment/RendModuleExplosion.h"
#include "dismemberment/RendPoolable.h"
#include "dismemberment/RendTags.h"
#include "engine/core/assets.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "tests/dismemberment/recording_modules.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace dismemberment_testing;
using namespace testing_support;

namespace {

// Keeps what an explosion hands its sub-modules.
class CapturingSubModule : public SubModuleBase {
    ENGINE_CLASS(CapturingSubModule, SubModuleBase)
public:
    // Copied out of the record while the explosion runs, so the tests can read them after the call
    // has returned.
    std::vector<SubModuleObjectClass> entries;
    Ref<GameObject> parent;
    size_t children = 0;
    Vector3 position, centerPosition;
    // Starts true, so a false read later can come only from an explosion that ran with the
    // renderer already off.
    bool rendererEnabled = true;
    std::vector<Ref<GameObject>> finalised;
    int resets = 0;
    std::string ModuleName() const override { return "Capturing"; }
    void ExecuteModuleCut(SubModuleClass&) override {}
    void ExecuteModuleExplosion(SubModuleClass& r) override {
        entries = r.subModuleObjectClasses;
        parent = r.parent;
        children = r.children.size();
        position = r.position;
        centerPosition = r.centerPosition;
        rendererEnabled = _rendvane->smr->enabled();
    }
    void ExecuteModuleRagdoll(std::vector<Ref<RendBone>>&) override {}
    void FinalizeExecution(std::vector<Ref<GameObject>>& poolable, std::vector<Ref<GameObject>>&) override {
        finalised = poolable;
        // Emptying the list it was given puts the hand-out to the test: if the module and its
        // sub-modules shared one list, the later comparisons of names would find it empty.
        poolable.clear();
    }
    void Reset() override { ++resets; }
};

// Builds the character inactive, adds the explosion module and two capturing sub-modules, and
// activates the root last, so the modules are in place when the component wakes. Two sub-modules
// are needed to show that what one does to its list does not reach the other.
class ExplosionTest : public EngineTest {
public:
    explicit ExplosionTest(bool playing = true) {
        // Set before the character is built and woken, because an explosion behaves differently in
        // edit mode.
        engine::Application::setPlaying(playing);
        TestCharacterOptions options;
        options.activate = false;
        c = makeTestCharacter(assets, options);
        module = &addModule<RendModuleExplosion>(*c.rendvane);
        capture = &addSubModule<CapturingSubModule>(*c.rendvane, c.rendvane->explosionModules);
        second = &addSubModule<CapturingSubModule>(*c.rendvane, c.rendvane->explosionModules);
        c.root->setActive(true);
    }
    Rendvane& r() { return *c.rendvane; }
    std::vector<Ref<GameObject>> explode(Vector3 position, float force) {
        std::vector<Ref<GameObject>> parts;
        r().ExecuteExplosion(position, force, parts);
        return parts;
    }

    // Declared before the character, so the assets are built first and destroyed after it.
    TestCharacterAssets assets = makeTestCharacterAssets();
    TestCharacter c;
    RendModuleExplosion* module = nullptr;
    CapturingSubModule* capture = nullptr;
    CapturingSubModule* second = nullptr;
};

// An empty reference is listed as "null", so it shows up as a difference in the comparison instead
// of being dereferenced.
std::vector<std::string> names(const std::vector<Ref<GameObject>>& parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.push_back(p ? p->name() : "null");
    return out;
}

// The eleven chunks of an uncut body, bone by bone, with the chunk index last. The order matters:
// the zero-force test takes entry 3 for the head and entry 0 for the hips.
std::vector<std::string> allChunkNames() {
    return {"Character - Hips - 0",     "Character - Spine - 0",    "Character - Spine - 1",
            "Character - Head - 0",     "Character - UpperArm - 0", "Character - UpperArm - 1",
            "Character - LowerArm - 0", "Character - LowerArm - 1", "Character - Leg - 0",
            "Character - Leg - 1",      "Character - Leg - 2"};
}

}  // namespace

TEST_F(ExplosionTest, EveryChunkBecomesACappedPartPushedAwayFromTheBlast) {
    // The root leaves the origin so that the position checks below do not merely compare zero with
    // zero.
    c.root->transform().setPosition({2, 0, 1});
    const Vector3 blast(2, 0.5f, 3);
    const auto parts = explode(blast, 40);

    EXPECT_EQ(names(parts), allChunkNames());
    EXPECT_EQ(names(module->currentPoolableObjects), allChunkNames());
    EXPECT_EQ(names(capture->finalised), allChunkNames()) << "each sub-module gets its own copies";
    EXPECT_EQ(names(second->finalised), allChunkNames());
    EXPECT_FALSE(capture->rendererEnabled) << "the renderer is hidden before the sub-modules run";
    EXPECT_FALSE(c.smr->enabled());
    EXPECT_EQ(capture->parent.get(), c.root.get());
    EXPECT_EQ(capture->position, blast);
    ASSERT_EQ(capture->entries.size(), parts.size());
    EXPECT_EQ(capture->children, r().nonBoneChildren.size() + 1) << "the non-bone children and the shirt's copy";

    for (size_t i = 0; i < parts.size(); ++i) {
        const SubModuleObjectClass& e = capture->entries[i];
        SCOPED_TRACE(parts[i]->name());
        EXPECT_EQ(e.obj.get(), parts[i].get());
        ASSERT_TRUE(e.mesh);
        EXPECT_EQ(parts[i]->getComponent<engine::MeshFilter>()->sharedMesh.get(), e.mesh.get());
        // "Character - " is 12 characters long, so the bone name runs from there to the last " -
        // ". In "Character - UpperArm - 1" that separator is at 20, which gives the 8 characters
        // "UpperArm", and the text from 23 on is chunk index 1.
        const auto& bone = r().bonesClasses[size_t(r().bonesDict.at(parts[i]->name().substr(12, parts[i]->name().rfind(" - ") - 12)))];
        // The same dictionary index finds the bone in the storage, so the expected count comes
        // from the stored chunk and not from the mesh being tested.
        const int chunkSubMeshes = r().storage->bonesStorageClasses[size_t(r().bonesDict.at(bone.bone->name()))]
                                       .chunkClasses[size_t(std::stoi(parts[i]->name().substr(parts[i]->name().rfind(" - ") + 3)))]
                                       .serializableMesh.subMeshCount;
        EXPECT_EQ(e.mesh->subMeshCount(), chunkSubMeshes + 1) << "the chunk's sub-meshes and the caps";
        EXPECT_GT(e.mesh->getIndexCount(e.mesh->subMeshCount() - 1), 0);
        EXPECT_EQ(e.renderer->sharedMaterials().size(), 4u) << "the static part materials";
        // A part sits at the renderer's position whichever chunk it shows. Where the chunk itself
        // lies is told by centerPosition.
        EXPECT_VEC3_NEAR(parts[i]->transform().position(), c.smr->transform().position(), 1e-5f);
        // The chunk's centre decides the direction alone: near or far from the blast, the strength
        // stays 40.
        EXPECT_VEC3_NEAR(e.force, (e.centerPosition - blast).normalized() * 40.0f, 1e-4f);
        EXPECT_NEAR(e.force.magnitude(), 40.0f, 1e-3f);
        // The mass is not shared out among the chunks of a bone: both Spine parts carry the full
        // mass of the Spine's rigidbody.
        EXPECT_EQ(e.mass, c.rendBone(parts[i]->name().substr(12, parts[i]->name().rfind(" - ") - 12))._rigidbody->mass());
        EXPECT_EQ(e.boneTag, parts[i]->getComponent<RendTags>()->boneTag);
        EXPECT_FALSE(e.cutCenters.empty());
    }
    for (const auto& bone : r().rendBones) EXPECT_FALSE(bone->_collider->enabled());
    EXPECT_EQ(c.hat->transform().parent(), nullptr) << "non-bone children are detached while playing";
    EXPECT_VEC3_NEAR(c.hat->transform().position(), c.bone("Head").position() + Vector3(0, 0.3f, 0), 1e-5f);
}

TEST_F(ExplosionTest, ZeroForceAndAChunkCentredOnTheBlastGetNoForce) {
    explode({0, 1, 0}, 0);
    for (const auto& e : capture->entries) EXPECT_EQ(e.force, Vector3::zero());

    // The reset puts the body back as it was, so the centre measured in the first life is where
    // the head's chunk will be in the second.
    const Vector3 centre = capture->entries[3].centerPosition;  // the head's chunk
    r().ResetCharacter();
    explode(centre, 25);
    ASSERT_EQ(capture->entries.size(), 11u);
    // The tolerance is zero on purpose: with no distance there is no direction, and the force has
    // to be exactly zero, not a tiny remainder. The hips, away from the blast, still get the full
    // 25.
    EXPECT_VEC3_NEAR(capture->entries[3].force, Vector3::zero(), 0.0f);
    EXPECT_NEAR(capture->entries[0].force.magnitude(), 25.0f, 1e-3f);
}

TEST_F(ExplosionTest, AnEarlierCutLeavesOnlyTheChunksStillOnTheBody) {
    // The upper arm was cut at index 1: its chunk 0 stays on the body, the lower arm went with it.
    auto pair = r().GetBonesClassPair("UpperArm");
    pair.bonesClass->cutted = true;
    pair.bonesClass->cuttedIndex = 1;
    r().GetBonesClassPair("LowerArm").bonesClass->cutted = true;
    const auto parts = explode({0, 1, 0}, 10);
    EXPECT_EQ(names(parts), (std::vector<std::string>{"Character - Hips - 0", "Character - Spine - 0",
                                                      "Character - Spine - 1", "Character - Head - 0",
                                                      "Character - UpperArm - 0", "Character - Leg - 0",
                                                      "Character - Leg - 1", "Character - Leg - 2"}));
}

TEST_F(ExplosionTest, WithNoChunkLeftTheSubModulesGetAnEmptyRecord) {
    // A cut at index n leaves the chunks below n, so 0 leaves the centre bone with none. The other
    // bones are marked as gone altogether.
    for (BonesClass& bone : r().bonesClasses) {
        bone.cutted = true;
        bone.cuttedIndex = bone.bone == r().center ? 0 : -1;
    }
    // Three stale entries are put in first, so an empty list afterwards proves that the sub-module
    // was called with an empty record, not that it was skipped.
    capture->entries.resize(3);
    EXPECT_TRUE(explode({0, 1, 0}, 10).empty());
    EXPECT_TRUE(capture->entries.empty());
    EXPECT_TRUE(capture->finalised.empty());
    EXPECT_TRUE(r().exploded);
}

TEST_F(ExplosionTest, ResetTurnsTheCollidersBackOnAndLivesStayFlat) {
    explode({0, 1, 0}, 10);
    r().ResetCharacter();
    EXPECT_EQ(capture->resets, 1);
    EXPECT_EQ(second->resets, 1);
    for (const auto& bone : r().rendBones) EXPECT_TRUE(bone->_collider->enabled());
    frames(1);

    std::vector<size_t> assetCounts, vertexCounts;
    // The life before this loop is not counted, so assets made once on first use do not look like
    // growth.
    for (int life = 0; life < 3; ++life) {
        const auto parts = explode({0, 1, 0}, 10);
        size_t vertices = 0;
        for (const auto& e : capture->entries) vertices += size_t(e.mesh->vertexCount());
        vertexCounts.push_back(vertices);
        r().ResetCharacter();
        // Destroyed objects go at the end of the frame, so the assets are counted one frame after
        // the reset.
        frames(1);
        assetCounts.push_back(engine::AssetStore::count());
    }
    EXPECT_EQ(assetCounts[0], assetCounts[2]);
    EXPECT_EQ(assetCounts[1], assetCounts[2]);
    EXPECT_EQ(vertexCounts[0], vertexCounts[2]) << "each life caps the chunks of the snapshot, not of the last life";
}

namespace {
// Hands false to the base constructor, so the character is already built and woken outside play
// mode.
class EditModeExplosionTest : public ExplosionTest {
public:
    EditModeExplosionTest() : ExplosionTest(false) {}
    // The playing flag is static and would carry over into the next test. This body runs before
    // the base class's members are destroyed, so the character is torn down in play mode.
    ~EditModeExplosionTest() override { engine::Application::setPlaying(true); }
};
}  // namespace

TEST_F(EditModeExplosionTest, OutsidePlayNoCopiesNoDetachingAndNewParts) {
    r().ExecuteExplosion(Vector3(0, 1, 0), 10.0f);
    ASSERT_EQ(capture->entries.size(), 11u);
    EXPECT_EQ(capture->children, r().nonBoneChildren.size()) << "no skinned-child copies";
    EXPECT_EQ(c.hat->transform().parent(), &c.bone("Head")) << "no detaching";
    for (const auto& e : capture->entries) {
        SCOPED_TRACE(e.obj->name());
        EXPECT_TRUE(e.obj->activeSelf());
        EXPECT_TRUE(e.obj->getComponent<engine::MeshFilter>());
        EXPECT_TRUE(e.obj->getComponent<engine::MeshRenderer>());
        // The stamp ties a part to the component that made it; the despawn goes by it when it
        // decides which parts are its own.
        EXPECT_EQ(e.obj->getComponent<RendPoolable>()->m_InstanceID, r().instanceId());
        EXPECT_TRUE(e.obj->getComponent<RendTags>());
    }
}
