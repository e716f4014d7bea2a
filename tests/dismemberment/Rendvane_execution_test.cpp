// The dismemberment component at work: the guarded entry points and the order of their events, one
// explosion per life, the ragdoll push, the sub-module switches, the reset, the despawn of created
// objects and the cut particles.

#include <gtest/gtest.h>

#include <functional>

#include "dismemberment/ExecutionClassesUtility.h"
#include "dismemberment/RendBone.h"
#include "dismemberment/RendPoolable.h"
#include "engine/core/assets.h"
#include "engine/scene/scene_manager.h"
#include "shared/tools/QMPool.h"
#include "tests/dismemberment/recording_modules.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace dismemberment_testing;
using namespace testing_support;
using Quillmarsh::Shared::Tools::QMPool;
using Quillmarsh::Shared::Tools::QMInspector::QMEventClass;

namespace {

// Points the asset root at the test data, where the despawn cases open their second scene.
engine::RuntimeConfig withTestData() {
    engine::RuntimeConfig config;
    config.assetRoot = GAME_TESTDATA_DIR;
    return config;
}

// A character with the three recording modules, every event noted.
class ExecutionTest : public EngineTest {
public:
    // The log is shared between tests, so it is emptied first. Modules and subscriptions are added
    // while the character is inactive, and it stays so until a test calls wake().
    ExecutionTest() : EngineTest(withTestData()) {
        eventLog().clear();
        TestCharacterOptions options;
        options.activate = false;
        c = makeTestCharacter(assets, options);
        cut = &addModule<RecordingCut>(r());
        addModule<RecordingExplosion>(r());
        addModule<RecordingRagdoll>(r());
        recordEvents();
    }
    // Activates the character and drops whatever waking it logged, so a test sees the entries of
    // its own actions alone. Settings and sub-modules that should be there from the start are put
    // in place before this call.
    void wake() {
        c.root->setActive(true);
        eventLog().clear();
    }
    Rendvane& r() { return *c.rendvane; }
    // Compares whole entries, so "ragdoll" does not count "ragdoll.Reset".
    int count(const std::string& entry) const { return int(std::count(eventLog().begin(), eventLog().end(), entry)); }

    // Notes each event twice over: code events under a name with a capital, their inspector
    // counterparts with a small first letter. The two spellings are what lets the order tests tell
    // them apart.
    void recordEvents() {
        r().OnExecute.subscribe([] { note("OnExecute"); });
        r().OnExecuteCut.subscribe([](const std::string& bone) { note("OnExecuteCut(" + bone + ")"); });
        r().OnExecuteExplosion.subscribe([] { note("OnExecuteExplosion"); });
        r().OnExecuteRagdoll.subscribe([] { note("OnExecuteRagdoll"); });
        r().OnCharacterReset.subscribe([] { note("OnCharacterReset"); });
        r().OnDeath.subscribe([] { note("OnDeath"); });
        r().OnDestructionAction.subscribe([] { note("OnDestructionAction"); });
        auto inspector = [](QMEventClass& e, const std::string& name) {
            e.activated = true;
            // The listener outlives this call, so it keeps its own copy of the name.
            e.eventList.addListener([name] { note(name); });
        };
        inspector(r().onExecuteClass, "onExecuteClass");
        inspector(r().onExecuteCutClass, "onExecuteCutClass");
        inspector(r().onExecuteExplosionClass, "onExecuteExplosionClass");
        inspector(r().onExecuteRagdollClass, "onExecuteRagdollClass");
        inspector(r().onCharacterReset, "onCharacterReset");
        inspector(r().onDeath, "onDeath");
        inspector(r().onDestruction, "onDestruction");
    }

    TestCharacterAssets assets = makeTestCharacterAssets();
    TestCharacter c;
    RecordingCut* cut = nullptr;
};

using Log = std::vector<std::string>;

// An action and the complete log it should leave. The action takes the base fixture, because the
// fixture that runs it is declared after this struct.
struct OrderCase {
    const char* name;
    std::function<void(ExecutionTest&)> act;
    Log expected;
};

class EventOrderTest : public ExecutionTest, public ::testing::WithParamInterface<OrderCase> {
public:
    void run() { GetParam().act(*this); }
    void destroyCharacter() {
        // The destruction happens at the end of the frame, so one frame has to pass before the log
        // is read.
        engine::destroy(c.root);
        frames(1);
    }
};

// Compares the whole log, so a missing entry, an extra one and a wrong order all fail.
TEST_P(EventOrderTest, CodeEventsComeBeforeInspectorEvents) {
    wake();
    run();
    EXPECT_EQ(eventLog(), GetParam().expected);
}

// In each execution the code events go from the particular to the general, OnExecuteCut before
// OnExecute, while the inspector events go the other way round. A death comes after both groups,
// with its own code event first. For an unknown bone the cut module is still asked, but nothing is
// finalised and no event fires. The numbers logged by an explosion are the height of the blast and
// the force: {0, 2, 0} with 50 gives "2.000000 50.000000".
INSTANTIATE_TEST_SUITE_P(
    EachExecution, EventOrderTest,
    ::testing::Values(
        OrderCase{"Cut", [](ExecutionTest& test) { test.c.rendvane->ExecuteCut("Spine", {}); },
                  {"cut Spine", "cut.FinalizeExecution", "OnExecuteCut(Spine)", "OnExecute", "onExecuteClass",
                   "onExecuteCutClass"}},
        OrderCase{"CutOfABoneWithDeath", [](ExecutionTest& test) { test.c.rendvane->ExecuteCut("Head", {}); },
                  {"cut Head", "cut.FinalizeExecution", "OnExecuteCut(Head)", "OnExecute", "onExecuteClass",
                   "onExecuteCutClass", "OnDeath", "onDeath"}},
        OrderCase{"CutOfAnUnknownBone", [](ExecutionTest& test) { test.c.rendvane->ExecuteCut("Tail", {}); }, {"cut Tail"}},
        OrderCase{"Explosion", [](ExecutionTest& test) { test.c.rendvane->ExecuteExplosion({0, 2, 0}, 50); },
                  {"explode 2.000000 50.000000", "explosion.FinalizeExecution", "OnExecuteExplosion", "OnExecute",
                   "onExecuteClass", "onExecuteExplosionClass", "OnDeath", "onDeath"}},
        OrderCase{"Ragdoll", [](ExecutionTest& test) { test.c.rendvane->ExecuteRagdoll(); },
                  {"ragdoll", "OnExecuteRagdoll", "OnExecute", "onExecuteClass", "onExecuteRagdollClass"}},
        OrderCase{"Reset", [](ExecutionTest& test) { test.c.rendvane->ResetCharacter(); },
                  {"cut.Reset", "explosion.Reset", "ragdoll.Reset", "OnCharacterReset", "onCharacterReset"}},
        OrderCase{"Destruction", [](ExecutionTest& test) { static_cast<EventOrderTest&>(test).destroyCharacter(); },
                  {"cut.Destroyed", "OnDestructionAction", "onDestruction"}}),
    [](const auto& p) { return p.param.name; });

TEST_F(ExecutionTest, UnknownBoneLeavesTheDetachedObjectNone) {
    wake();
    // The reference starts out filled, so finding it empty afterwards shows that the failed cut
    // cleared it and did not just leave it alone.
    Ref<GameObject> detached(&GameObject::create("stale"));
    r().ExecuteCut("Tail", {}, {}, detached);
    EXPECT_FALSE(detached);
    r().ExecuteCut("Leg", {}, {0, 0, 5}, detached);
    EXPECT_TRUE(detached);
    EXPECT_EQ(cut->lastForce, Vector3(0, 0, 5));
}

TEST_F(ExecutionTest, PositionOnlyCutChoosesTheNearestBone) {
    wake();
    // The point is 0.05 beside the LowerArm bone, not on it, so the choice has to come from the
    // distance.
    r().ExecuteCut(c.bone("LowerArm").position() + Vector3(0.05f, 0, 0));
    r().ExecuteCut(Vector3(0, 0.2f, 0), Vector3(0, 1, 0));
    EXPECT_EQ(count("cut LowerArm"), 1);
    EXPECT_EQ(count("cut Leg"), 1);
}

TEST_F(ExecutionTest, ACharacterExplodesOncePerLifeWhateverTheNumberOfBonesTheBlastReaches) {
    wake();
    // The blast: the radial form on every dismemberment interface below the enemy.
    for (const Ref<IRendObject>& piece : c.root->getComponentsInChildren<IRendObject>()) piece->ExecuteExplosion(50.0f);
    // Every piece passes its call to the same component. The first call marks it as exploded, and
    // the others are turned away.
    EXPECT_EQ(count("OnExecuteExplosion"), 1);
    EXPECT_TRUE(r().exploded);
    EXPECT_EQ(r().poolableObjects.size(), 11u);  // every chunk of every bone

    // Exploded: no cut, explosion or ragdoll until the reset.
    eventLog().clear();
    r().ExecuteExplosion();
    r().ExecuteCut("Leg", {});
    r().ExecuteRagdoll();
    EXPECT_TRUE(eventLog().empty());

    r().ResetCharacter();
    EXPECT_FALSE(r().exploded);
    EXPECT_TRUE(r().poolableObjects.empty());
    r().ExecuteExplosion(50.0f);
    // The log was emptied after the first explosion, so this one entry belongs to the new life.
    EXPECT_EQ(count("OnExecuteExplosion"), 1);
}

TEST_F(ExecutionTest, TheRadialExplosionStartsAtTheCentreOfTheRenderersMeshBounds) {
    wake();
    // Raising the character by 10 separates world space from mesh space: a blast that started at
    // the mesh's local centre would log a height 10 too low.
    c.root->transform().setPosition({0, 10, 0});
    r().ExecuteExplosion(50.0f);
    const float centre = 10 + c.smr->sharedMesh->bounds().center.y;
    // std::to_string prints six decimals, the form in which the recording module logs its numbers,
    // so the entries can be compared as text.
    EXPECT_EQ(count("explode " + std::to_string(centre) + " 50.000000"), 1);
}

TEST_F(ExecutionTest, ARagdollStartsOnceAndStillExplodes) {
    wake();
    r().ExecuteRagdoll();
    // Turned away although it brings a force: a ragdoll that is already active is not started
    // again.
    r().ExecuteRagdoll({0, 0, 1});
    EXPECT_EQ(count("ragdoll"), 1);
    EXPECT_TRUE(r().ragdollActive);
    EXPECT_FALSE(c.rendBone("Spine")._rigidbody->isKinematic());
    r().ExecuteCut("Leg", {});  // a ragdoll may still be cut
    r().ExecuteExplosion();
    EXPECT_EQ(count("cut Leg"), 1);
    EXPECT_TRUE(r().exploded);

    r().ResetCharacter();
    EXPECT_FALSE(r().ragdollActive);
    EXPECT_TRUE(c.rendBone("Spine")._rigidbody->isKinematic());
    r().ExecuteRagdoll();
    // The log is not emptied in this test, so 2 means one start before the reset and one after it.
    EXPECT_EQ(count("ragdoll"), 2);
}

// A force and whether it should move the centre bone.
struct PushCase {
    Vector3 force;
    bool pushed;
};

class RagdollPushTest : public ExecutionTest, public ::testing::WithParamInterface<PushCase> {};

// Forces at the tolerance: a length of 1e-5 counts (its square is exactly the tolerance), 1e-6 does not.
TEST_P(RagdollPushTest, AForceAtLeastTheToleranceLongPushesTheCentreBone) {
    wake();
    // Without gravity the push is the one thing that can set the ragdoll moving, which allows the
    // exact comparison with zero below.
    for (const auto& bone : r().rendBones) bone->_rigidbody->setUseGravity(false);
    r().ExecuteRagdoll(GetParam().force);
    // The push shows in the velocity only after physics has stepped, so a few frames are run
    // first.
    frames(4);
    const float vz = c.rendBone("Hips")._rigidbody->velocity().z;
    if (GetParam().pushed) {
        EXPECT_GT(vz, 0.0f);
    } else {
        EXPECT_EQ(vz, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(AtTheTolerance, RagdollPushTest,
                         ::testing::Values(PushCase{{0, 0, 0.00001f}, true}, PushCase{{0, 0, 0.000001f}, false},
                                           PushCase{{0, 0, 0}, false}, PushCase{{0, 0, 1}, true}));

TEST_F(ExecutionTest, SubModuleSwitchesIgnoreIndexesOutOfRangeAndTheResetTurnsEveryOneOn) {
    auto& base = addSubModule<RecordingSubModule>(r(), r().cutModules, "base");
    auto& derived = addSubModule<DerivedRecordingSubModule>(r(), r().cutModules, "derived");
    auto& explosion = addSubModule<RecordingSubModule>(r(), r().explosionModules, "explosion");
    auto& ragdoll = addSubModule<RecordingSubModule>(r(), r().ragdollModules, "ragdoll");
    wake();
    // The list holds two cut sub-modules, at 0 and 1, so -1 and 2 lie just outside it on either
    // side.
    r().SetSubModuleCutActive(-1, false);
    r().SetSubModuleCutActive(2, false);
    EXPECT_TRUE(base.moduleActive && derived.moduleActive);
    // Asking for the derived class must not reach an instance of its base class.
    r().SetSubModuleCutActive(DerivedRecordingSubModule::staticClass(), false);
    EXPECT_TRUE(base.moduleActive);
    EXPECT_FALSE(derived.moduleActive);
    r().SetSubModuleCutActive(RecordingSubModule::staticClass(), false);
    EXPECT_FALSE(base.moduleActive);
    // Indexes count within one list: 0 here is the first explosion sub-module, and on the next
    // line the first ragdoll one, whatever the cut list holds.
    r().SetSubModuleExplosionActive(0, false);
    r().SetSubModuleRagdollActive(0, false);
    EXPECT_FALSE(explosion.moduleActive || ragdoll.moduleActive);

    // The switches do not last beyond a life: the reset turns on all four, however they were
    // turned off.
    r().ResetCharacter();
    EXPECT_TRUE(base.moduleActive && derived.moduleActive && explosion.moduleActive && ragdoll.moduleActive);
}

TEST_F(ExecutionTest, CutParticlesReachTheFirstParticleSubModuleEvenWhenSwitchedOff) {
    // A sub-module of another kind comes first and a second particle one last, so the single entry
    // in the log shows that the search goes by kind and stops at the first match.
    addSubModule<RecordingSubModule>(r(), r().cutModules, "other");
    auto& particles = addSubModule<RecordingParticles>(r(), r().cutModules);
    addSubModule<RecordingParticles>(r(), r().cutModules);
    particles.moduleActive = false;
    wake();
    r().ExecuteExplosion();  // exploded does not stop cut particles
    eventLog().clear();
    // The coordinates show what was logged: of {1, 2, 3} only x is 1, and of {0, 1, 0} only y is
    // 1.
    c.rendBone("Head").SpawnCutParticles({1, 2, 3}, {0, 1, 0});
    EXPECT_EQ(eventLog(), Log{"particles at 1.000000 toward 1.000000 on Character"});
    // The record went back to its pool empty.
    EXPECT_FALSE(ExecutionClassesUtility::GetPoolSubModuleClass()->centerBone);
}

TEST_F(ExecutionTest, ResetRestoresTheBodyAndDespawnsParticlesAndParts) {
    auto& cutParticles = addSubModule<RecordingParticles>(r(), r().cutModules);
    auto& explosionParticles = addSubModule<RecordingParticles>(r(), r().explosionModules);
    // With the pool off the parts are destroyed, so their references turn empty and the last check
    // can see it.
    assets.globalSettings->poolActive = false;
    wake();
    // The effects are planted by hand in one cut and one explosion sub-module, to show that both
    // lists are gathered, the cut ones first, and that both are despawned.
    cutParticles.activeSystems.emplace_back(&GameObject::create("cut effect"));
    explosionParticles.activeSystems.emplace_back(&GameObject::create("blast effect"));
    const auto effects = r().GetActiveParticles();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0]->name(), "cut effect");
    r().ExecuteExplosion();
    // The renderers, the bone and the index list are disturbed by hand, so each thing the reset
    // restores is checked even if no module had changed it.
    c.smr->setEnabled(false);
    c.shirt->setEnabled(false);
    c.bone("LowerArm").gameObject().setActive(false);
    // A copy of the list, because the reset empties the component's own while the references are
    // still needed to see whether the parts died.
    const std::vector<Ref<GameObject>> parts = r().GetCreatedObjects();
    r().centerExecutionCutClass.newIndexes.clear();

    r().ResetCharacter();
    frames(1);
    EXPECT_TRUE(c.smr->enabled() && c.shirt->enabled());
    EXPECT_TRUE(c.bone("LowerArm").gameObject().activeSelf());
    EXPECT_EQ(c.smr->sharedMesh, r().originalMesh);
    EXPECT_EQ(r().centerExecutionCutClass.newIndexes.size(), r().storage->meshDataClass.serializableMesh.indexes.size());
    for (const auto& e : effects) EXPECT_FALSE(e);
    for (const auto& p : parts) EXPECT_FALSE(p);  // the pool is off: this component's parts are destroyed
}

TEST_F(ExecutionTest, ExplodeResetCyclesKeepEveryChunkAndTheAssetCountAsTheyWere) {
    wake();
    // Takes the vertex and sub-mesh count of every chunk. If a life wrote its caps back into the
    // stored chunks, these numbers would grow from one life to the next.
    auto chunkShapes = [&] {
        std::vector<std::pair<int, int>> shapes;
        for (const BonesClass& record : r().bonesClasses)
            for (const auto& chunk : record.chunkClasses) shapes.emplace_back(chunk->mesh->vertexCount(), chunk->mesh->subMeshCount());
        return shapes;
    };
    const auto shapes = chunkShapes();
    r().ExecuteExplosion();
    r().ResetCharacter();
    frames(1);
    // Taken after one full life, so assets created once and then kept do not count as a leak.
    const size_t assetCount = engine::AssetStore::count();
    for (int life = 0; life < 3; ++life) {
        r().ExecuteExplosion();
        r().ResetCharacter();
        frames(1);
        EXPECT_EQ(chunkShapes(), shapes) << "life " << life;
        EXPECT_EQ(engine::AssetStore::count(), assetCount) << "life " << life;
    }
}

TEST_F(ExecutionTest, DetachedChildrenComeBeforeThePartRoots) {
    wake();
    Ref<GameObject> root;
    r().ExecuteCut("Leg", {}, root);
    r().AddDetachedChild(c.hat);
    // Added twice but listed once.
    r().AddDetachedChild(c.hat);
    // The hat comes first although the cut made its root earlier. The created objects below hold
    // the root alone, since a detached child was not made by the component.
    EXPECT_EQ(r().GetDetachedChildren(), (std::vector<Ref<GameObject>>{c.hat, root}));
    EXPECT_EQ(r().GetCreatedObjects(), std::vector<Ref<GameObject>>{root});
}

// ---- despawn --------------------------------------------------------------------------------------

enum class Stamp { Own, Foreign, Missing };
// Returned means inactive, marked as pooled and counted by the pool. Destroyed means the reference
// has turned empty. Untouched means still active, with the pool's count unchanged.
enum class Outcome { Returned, Destroyed, Untouched };

// The pool setting matters for one kind of part alone: one with this component's own stamp, in a
// scene that stays loaded. It is returned with the pool on and destroyed with it off; the other
// combinations leave the part as it is.
struct DespawnCase {
    bool poolActive;
    Stamp stamp;
    bool unloading;
    Outcome outcome;
};

class DespawnTest : public ExecutionTest, public ::testing::WithParamInterface<DespawnCase> {};

TEST_P(DespawnTest, OnlyThisComponentsPartsAreReturnedOrDestroyedAndNothingWhileItsSceneUnloads) {
    const DespawnCase d = GetParam();
    assets.globalSettings->poolActive = d.poolActive;
    wake();
    Ref<GameObject> part;
    if (d.stamp == Stamp::Missing) {
        // A plain object has no RendPoolable and so no stamp. It is entered in the component's
        // list by hand, so that the despawn does come across it.
        part.reset(&GameObject::create("bare part"));
        r().AddDetachedObject(part);
    } else {
        part = Quillmarsh::Rendvane::ObjectCreationUtility::CreateMeshObject(r(), {}, "part", BoneTag::Leg);
        // One more than this component's own id, so the stamp cannot match it.
        if (d.stamp == Stamp::Foreign) part->getComponent<RendPoolable>()->m_InstanceID = r().instanceId() + 1;
    }
    // Kept across loads, so that only the despawn decides its fate.
    engine::SceneManager::dontDestroyOnLoad(*part);
    // Counted after the part was made, so a part that goes back raises it by exactly one.
    const int waiting = QMPool::GetCountInactive(*assets.defaultReferences->pooledMesh);

    // Opening another scene takes the character down with its old one; otherwise the despawn is
    // called directly.
    if (d.unloading) engine::SceneManager::openScene("dismemberment/elsewhere.json");
    else r().DespawnDetachedObjects();
    frames(1);

    switch (d.outcome) {
        case Outcome::Returned:
            ASSERT_TRUE(part);
            EXPECT_FALSE(part->activeSelf());
            EXPECT_TRUE(part->getComponent<RendPoolable>()->pooled);
            EXPECT_EQ(QMPool::GetCountInactive(*assets.defaultReferences->pooledMesh), waiting + 1);
            break;
        case Outcome::Destroyed: EXPECT_FALSE(part); break;
        case Outcome::Untouched:
            ASSERT_TRUE(part);
            EXPECT_TRUE(part->activeSelf());
            EXPECT_EQ(QMPool::GetCountInactive(*assets.defaultReferences->pooledMesh), waiting);
            break;
    }
    // After a scene change the component is gone, so its list can be read only when the scene
    // stayed.
    if (!d.unloading) {
        EXPECT_TRUE(r().poolableObjects.empty());
    }
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
}

// All twelve combinations: pool on or off, three stamps, and the scene staying or unloading.
INSTANTIATE_TEST_SUITE_P(
    PoolStampScene, DespawnTest,
    ::testing::Values(DespawnCase{true, Stamp::Own, false, Outcome::Returned},
                      DespawnCase{true, Stamp::Foreign, false, Outcome::Untouched},
                      DespawnCase{true, Stamp::Missing, false, Outcome::Untouched},
                      DespawnCase{false, Stamp::Own, false, Outcome::Destroyed},
                      DespawnCase{false, Stamp::Foreign, false, Outcome::Untouched},
                      DespawnCase{false, Stamp::Missing, false, Outcome::Untouched},
                      DespawnCase{true, Stamp::Own, true, Outcome::Untouched},
                      DespawnCase{true, Stamp::Foreign, true, Outcome::Untouched},
                      DespawnCase{true, Stamp::Missing, true, Outcome::Untouched},
                      DespawnCase{false, Stamp::Own, true, Outcome::Untouched},
                      DespawnCase{false, Stamp::Foreign, true, Outcome::Untouched},
                      DespawnCase{false, Stamp::Missing, true, Outcome::Untouched}));

TEST_F(ExecutionTest, DestructionDestroysTheDetachedChildrenButNoPoolPart) {
    wake();
    Ref<GameObject> copy = Quillmarsh::Rendvane::ObjectCreationUtility::CreateMeshObject(r(), {}, "copy", BoneTag::Child);
    // The copy is now both a pool part and a detached child, so the two ways of cleaning up meet
    // on one object. The knife is a detached child and nothing else.
    r().AddDetachedChild(copy);
    r().AddDetachedChild(c.knife);
    c.knife->transform().setParent(nullptr, true);
    // Only the component is destroyed, not the character, so the knife can die through the list of
    // detached children and not along with a parent.
    engine::destroy(c.rendvane);
    frames(1);
    EXPECT_FALSE(c.knife);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->getComponent<RendPoolable>()->pooled);  // returned by the despawn, not destroyed after it
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
}

}  // namespace
