// The dismemberment component's set-up: the preparation flags, the configuration it refuses, a repeated
// set-up, the material rules, the colour, the lookups and what its destruction releases.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "dismemberment/RendBone.h"
#include "dismemberment/RendvaneAPI.h"
#include "engine/core/assets.h"
#include "engine/jobs/allocator.h"
#include "shared/tools/QMPool.h"
#include "tests/dismemberment/recording_modules.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace dismemberment_testing;
using namespace testing_support;
using engine::Color;

namespace {

// Matches by address, so a different component in the active list does not count as this one.
bool registered(const Rendvane& r) {
    const auto all = RendvaneAPI::GetActiveRendvanes();
    return std::any_of(all.begin(), all.end(), [&](const Ref<Rendvane>& m) { return m.get() == &r; });
}

// Passing activate as false leaves the root inactive, so a test can add modules, change fields or
// break the data first; the later setActive(true) on the root then runs the set-up.
TestCharacterOptions options(bool meshCut = true, bool ragdoll = true, bool activate = true) {
    TestCharacterOptions o;
    o.meshCutInitialized = meshCut;
    o.ragdollInitialized = ragdoll;
    o.activate = activate;
    return o;
}

// The event log is shared by the recording modules and outlives a single test, so the constructor
// empties it before each one. The assets belong to the fixture, which lets a test compare what a
// component holds with the very objects it was built from.
class RendvaneSetupTest : public EngineTest {
protected:
    RendvaneSetupTest() { eventLog().clear(); }
    TestCharacterAssets assets = makeTestCharacterAssets();
    // Each character made in one test is given the same assets, so a write to a shared material
    // through one of them shows in the next.
    TestCharacter make(TestCharacterOptions options = {}) { return makeTestCharacter(assets, options); }
};

struct FlagCase {
    bool meshCut, ragdoll;
};

class PreparationFlagsTest : public RendvaneSetupTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PreparationFlagsTest, SetUpPreparesWhatTheFlagsAskFor) {
    const FlagCase f = GetParam();
    const TestCharacter c = make(options(f.meshCut, f.ragdoll));
    const Rendvane& r = *c.rendvane;
    // Either flag is enough for the bones, the hierarchy data and the registration. With both off
    // the component stays unprepared, and that is not an error.
    const bool prepared = f.meshCut || f.ragdoll;
    EXPECT_EQ(r.IsSetUp(), prepared);
    EXPECT_EQ(registered(r), prepared);
    EXPECT_EQ(r.bonesDict.size(), prepared ? 6u : 0u);
    EXPECT_EQ(r.rendBoneDict.size(), prepared ? 6u : 0u);
    EXPECT_EQ(r.hierarchyDataList.size(), prepared ? 2u : 0u);
    // From here the results follow mesh cutting alone. For FlagCase{false, true} the six bones are
    // there, but no buffers, meshes, part materials or pooled meshes.
    EXPECT_EQ(r.meshNativeDataClass.IsCreated(), f.meshCut);
    EXPECT_EQ(bool(r.originalMesh), f.meshCut);
    EXPECT_EQ(bool(r.centerMesh), f.meshCut);
    // Four is the renderer's two materials plus two instances of the cut material.
    EXPECT_EQ(r.instancedMaterialsStatic.size(), f.meshCut ? 4u : 0u);
    EXPECT_EQ(r.centerExecutionCutClass.newIndexes.size(), f.meshCut ? r.storage->meshDataClass.serializableMesh.indexes.size() : 0u);
    EXPECT_EQ(Quillmarsh::Shared::Tools::QMPool::GetCountInactive(*assets.defaultReferences->pooledMesh), f.meshCut ? 25 : 0);
    // With ragdoll off the first operand is already true, so the rigidbody is not touched and
    // nothing is asked of it.
    for (const auto& bone : r.rendBones) EXPECT_TRUE(!f.ragdoll || bone->_rigidbody->isKinematic());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(EachCombination, PreparationFlagsTest,
                         ::testing::Values(FlagCase{false, false}, FlagCase{true, false}, FlagCase{false, true},
                                           FlagCase{true, true}));

// One way to break a character: spoil runs while it is still inactive, and message is a part of
// the log text that the refused set-up must produce.
struct Misconfiguration {
    const char* name;
    std::function<void(TestCharacter&)> spoil;
    const char* message;
};

class MisconfigurationTest : public RendvaneSetupTest, public ::testing::WithParamInterface<Misconfiguration> {};

// A refused set-up must leave nothing behind: no registration, no native buffers, and public calls
// that do nothing. The character is built inactive, spoiled and only then activated, so the set-up
// meets the fault on its first run.
TEST_P(MisconfigurationTest, LeavesTheComponentInertAndSafeToCall) {
    // Taken before the character exists, so the same number must hold after the refusal and again
    // after the destruction.
    const int liveBuffers = engine::NativeLeakDetection::liveAllocations();
    TestCharacter c = make(options(true, true, false));
    Rendvane& r = *c.rendvane;
    auto& cut = addModule<RecordingCut>(r);
    addModule<RecordingExplosion>(r);
    addModule<RecordingRagdoll>(r);
    (void)cut;
    GetParam().spoil(c);
    c.root->setActive(true);

    EXPECT_TRUE(log.contains(GetParam().message)) << testing_support::texts(log).front();
    EXPECT_FALSE(r.IsSetUp());
    EXPECT_FALSE(registered(r));
    EXPECT_EQ(engine::NativeLeakDetection::liveAllocations(), liveBuffers);
    Ref<GameObject> detached;
    // The recording modules are attached, so a call that got past the set-up check would leave an
    // entry in the event log.
    r.ExecuteCut("Head", {}, {}, detached);
    r.ExecuteExplosion(50.0f);
    r.ExecuteRagdoll();
    r.SpawnCutParticles({}, {});
    r.ResetCharacter();
    r.SetComponentColor(Color::red());
    c.rendBone("Head").ExecuteExplosion();
    // An empty log also shows that the modules were not initialized, since a set-up that went
    // through would have written entries such as "cut.Initialize".
    EXPECT_TRUE(eventLog().empty());
    EXPECT_FALSE(r.exploded);
    // Destruction is carried out by the next frame, hence the frame before counting. A component
    // that was never set up must still be destroyed without changing the buffer count.
    engine::destroy(c.root);
    frames(1);
    EXPECT_EQ(engine::NativeLeakDetection::liveAllocations(), liveBuffers);
}

// Each case breaks one rule. Swapping records 1 and 2 puts Head at index 1, where the cut data
// still names Spine; dropping the last record leaves 5 against 6. The closing lambda turns the
// name into the test's suffix, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MisconfigurationTest,
    ::testing::Values(
        Misconfiguration{"DuplicateBoneName", [](TestCharacter& c) { c.bone("LowerArm").setName("UpperArm"); },
                         "bone name 'UpperArm' appears twice"},
        Misconfiguration{"MisalignedCutData",
                         [](TestCharacter& c) { std::swap(c.rendvane->bonesClasses[1], c.rendvane->bonesClasses[2]); },
                         "bone 1 is 'Head' but the cut data names 'Spine'"},
        Misconfiguration{"MissingRecord", [](TestCharacter& c) { c.rendvane->bonesClasses.pop_back(); },
                         "the cut data holds 6 bones, the component 5"},
        Misconfiguration{"OtherMesh", [](TestCharacter& c) { c.smr->sharedMesh = engine::Mesh::create("other"); },
                         "the renderer's mesh has 0 vertices"}),
    [](const auto& p) { return p.param.name; });

// Notes everything the first set-up made, calls Initialize again and expects the same objects and
// the same sizes. A list that was appended to instead of kept would show up as a larger count.
TEST_F(RendvaneSetupTest, RepeatedInitializeKeepsWhatTheFirstMadeAndGrowsNothing) {
    TestCharacter c = make();
    Rendvane& r = *c.rendvane;
    const Ref<engine::Mesh> original = r.originalMesh, baked = r.bakedMesh, centre = r.centerMesh;
    const auto materials = r.instancedMaterialsStatic;
    const Ref<engine::Material> cut = r.cutMaterial;
    const size_t skinnedMeshes = r.skinnedChildrenBakedMeshes.size(), chunks = r.bonesClasses[5].chunkClasses.size();
    const size_t assetsBefore = engine::AssetStore::count();
    const int buffers = engine::NativeLeakDetection::liveAllocations();
    // The renderer now shows the centre mesh. A second set-up that read the renderer's current
    // mesh would record this one as the original and lose the uncut body.
    c.smr->sharedMesh = r.centerMesh;  // as after a cut

    r.Initialize();

    EXPECT_EQ(r.originalMesh, original);
    EXPECT_EQ(r.bakedMesh, baked);
    EXPECT_EQ(r.centerMesh, centre);
    EXPECT_EQ(r.cutMaterial, cut);
    EXPECT_EQ(r.instancedMaterialsStatic, materials);
    EXPECT_EQ(r.skinnedChildrenBakedMeshes.size(), skinnedMeshes);
    EXPECT_EQ(r.bonesClasses[5].chunkClasses.size(), chunks);
    // The object checks above would miss a new asset or buffer that was made and then forgotten;
    // these totals catch it.
    EXPECT_EQ(engine::AssetStore::count(), assetsBefore);
    EXPECT_EQ(engine::NativeLeakDetection::liveAllocations(), buffers);
    EXPECT_EQ(RendvaneAPI::ActiveRendvanes(), 1);
    // The pool stays at 25 and is not filled a second time to 50.
    EXPECT_EQ(Quillmarsh::Shared::Tools::QMPool::GetCountInactive(*assets.defaultReferences->pooledMesh), 25);
}

TEST_F(RendvaneSetupTest, PartMaterialsAreInstancesOfTheRendererMaterialsAndTwoOfTheCutMaterial) {
    const TestCharacter c = make();
    const Rendvane& r = *c.rendvane;
    ASSERT_EQ(r.instancedMaterialsStatic.size(), 4u);
    // Copies of the renderer's own instances of its materials.
    EXPECT_EQ(r.instancedMaterialsStatic[0]->name(), "Test Skin (Instance)");
    EXPECT_EQ(r.instancedMaterialsStatic[1]->name(), "Test Cloth (Instance)");
    // The names alone cannot tell a copy from its source, so the objects themselves are compared.
    EXPECT_NE(r.instancedMaterialsStatic[0], r.originalMaterials[0]);
    // cutMaterialStatic was empty, so it took the cut material before anything was instanced.
    EXPECT_EQ(r.cutMaterialStatic, assets.cutMaterial);
    EXPECT_EQ(r.instancedMaterialsStatic[2]->name(), "Test Cut");
    // The two cut entries are separate objects, so a change to one does not reach the other.
    EXPECT_NE(r.instancedMaterialsStatic[2], r.instancedMaterialsStatic[3]);
    for (const auto& m : r.instancedMaterialsStatic) EXPECT_NE(m, assets.cutMaterial);
    // The component's own cut and decal materials are instances too, which keeps its colour writes
    // away from the shared assets when mesh cutting is on.
    EXPECT_NE(r.cutMaterial, assets.cutMaterial);
    EXPECT_NE(r.decalMaterial, assets.decalMaterial);
    EXPECT_EQ(r.originalMaterials.size(), 2u);
}

// The renderer starts with two materials. Repeated calls add the cut material once and the decal
// material once, giving four, with the cut material at index 2 and the decal at index 3.
TEST_F(RendvaneSetupTest, CutAndDecalMaterialsAreAppendedOncePerLife) {
    TestCharacter c = make();
    Rendvane& r = *c.rendvane;
    r.AddCutMaterial();
    r.AddCutMaterial();
    EXPECT_TRUE(r.AddDecalMaterial());
    // The result tells whether the material was appended by this call, so the second call returns
    // false.
    EXPECT_FALSE(r.AddDecalMaterial());
    ASSERT_EQ(c.smr->sharedMaterials().size(), 4u);
    EXPECT_EQ(c.smr->sharedMaterials()[2], r.cutMaterial);
    EXPECT_EQ(c.smr->sharedMaterials()[3], r.decalMaterial);

    // The reset restores the original list and also forgets that the materials were added;
    // otherwise the calls below would leave the list at two.
    r.ResetCharacter();
    EXPECT_EQ(c.smr->sharedMaterials(), r.originalMaterials);
    r.AddCutMaterial();
    EXPECT_TRUE(r.AddDecalMaterial());
    EXPECT_EQ(c.smr->sharedMaterials().size(), 4u);
}

// The written flag is true when red, green or blue is above zero. Alpha does not count: {0, 0, 0,
// 1} is ignored, while {0.01, 0, 0, 0} is written.
struct ColourCase {
    Color colour;
    bool written;
};

class ComponentColourTest : public RendvaneSetupTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ComponentColourTest, OnlyAColourWithRedGreenOrBlueIsWritten) {
    for (const bool meshCut : {true, false}) {
        TestCharacter c = make(options(meshCut, true, false));
        // Set before activation because the set-up is what writes the colour into the materials.
        c.rendvane->componentColor = GetParam().colour;
        c.root->setActive(true);
        const Color expected = GetParam().written ? GetParam().colour : Color::white();
        // Without mesh cutting the cut and decal materials are the shared assets themselves.
        EXPECT_EQ(c.rendvane->cutMaterial->getColor("_Color"), expected) << meshCut;
        EXPECT_EQ(c.rendvane->decalMaterial->getColor("_Color"), expected) << meshCut;
        // Turns the shared assets white again, so a colour written in one pass cannot be mistaken
        // for the result of another.
        assets.cutMaterial->setColor("_Color", Color::white());
        assets.decalMaterial->setColor("_Color", Color::white());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComponentColourTest,
                         ::testing::Values(ColourCase{{0, 0, 0, 1}, false}, ColourCase{{0, 0, 0, 0}, false},
                                           ColourCase{{0.01f, 0, 0, 0}, true}, ColourCase{{0, 0, 0.5f, 1}, true}));

TEST_F(RendvaneSetupTest, LookupsFindTheFirstOfATypeWhetherActiveOrNot) {
    TestCharacter c = make(options(true, true, false));
    Rendvane& r = *c.rendvane;
    // The derived type is added first and switched off, so a lookup by the base type that skipped
    // inactive entries or wanted an exact type would return the second one instead.
    auto& first = addSubModule<DerivedRecordingSubModule>(r, r.cutModules, "first");
    addSubModule<RecordingSubModule>(r, r.cutModules, "second");
    first.moduleActive = false;
    auto& ragdoll = addModule<RecordingRagdoll>(r);
    c.root->setActive(true);
    EXPECT_EQ(r.GetSubModuleCut<RecordingSubModule>(), &first);
    EXPECT_EQ(r.GetSubModuleCut<DerivedRecordingSubModule>(), &first);
    // Both sub-modules are in the cut list, and each lookup searches only its own list.
    EXPECT_EQ(r.GetSubModuleExplosion<RecordingSubModule>(), nullptr);
    EXPECT_EQ(r.GetRendModule<RendModuleRagdoll>(), &ragdoll);
    EXPECT_EQ(r.GetRendModule<RendModuleCut>(), nullptr);
    EXPECT_EQ(r.GetBonesClassPair("Leg").bonesStorageClass->boneName, "Leg");
    // An unknown bone name gives a pair that tests as false.
    EXPECT_FALSE(r.GetBonesClassPair("Tail"));
}

// The flag moduleActive does not hold back set-up or destruction: the inactive "cut" and "ragdoll"
// sub-modules appear in the log like the active one.
TEST_F(RendvaneSetupTest, SetUpAndDestructionReachEverySubModuleActiveOrNot) {
    TestCharacter c = make(options(true, true, false));
    Rendvane& r = *c.rendvane;
    addModule<RecordingCut>(r);
    addSubModule<RecordingSubModule>(r, r.cutModules, "cut").moduleActive = false;
    addSubModule<RecordingSubModule>(r, r.explosionModules, "explosion");
    addSubModule<RecordingSubModule>(r, r.ragdollModules, "ragdoll").moduleActive = false;
    c.root->setActive(true);
    engine::destroy(c.root);
    frames(1);
    // The first "cut" entry of each pair comes from the module and the second from the sub-module
    // of that name. Sub-modules follow in the order cut, explosion, ragdoll, in both phases.
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"cut.Initialize", "cut.Initialize", "explosion.Initialize",
                                                    "ragdoll.Initialize", "cut.Destroyed", "cut.Destroyed",
                                                    "explosion.Destroyed", "ragdoll.Destroyed"}));
}

TEST_F(RendvaneSetupTest, DestructionDisposesTheBuffersOnceAndReleasesWhatSetUpMade) {
    const int buffers = engine::NativeLeakDetection::liveAllocations();
    TestCharacter c = make();
    Rendvane& r = *c.rendvane;
    // Shows that the set-up did allocate, without which the equal count at the end would prove
    // nothing.
    EXPECT_GT(engine::NativeLeakDetection::liveAllocations(), buffers);
    // A Ref does not keep its object alive and turns false once the object is destroyed, so these
    // can be held across the destruction and tested afterwards.
    std::vector<Ref<engine::Object>> made{r.centerMesh, r.bakedMesh, r.cutMaterial, r.decalMaterial,
                                          r.bonesClasses[0].chunkClasses[0]->mesh, r.skinnedChildrenBakedMeshes[0]};
    for (const auto& m : r.instancedMaterialsStatic) made.emplace_back(m);
    int destructions = 0;
    r.OnDestructionAction.subscribe([&] { ++destructions; });

    r.SceneCleanup();
    EXPECT_EQ(RendvaneAPI::ActiveRendvanes(), 1);  // until the engine carries the destruction out
    // After this frame r refers to a destroyed component, so the checks below use only the
    // counters, the held references and the root.
    frames(1);

    EXPECT_EQ(destructions, 1);
    EXPECT_EQ(RendvaneAPI::ActiveRendvanes(), 0);
    EXPECT_EQ(engine::NativeLeakDetection::liveAllocations(), buffers);
    for (const auto& m : made) EXPECT_FALSE(m) << "an asset of the set-up outlived the component";
    EXPECT_TRUE(c.root);  // only the component went
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

}  // namespace
