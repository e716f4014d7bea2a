// The cut module on the test character: the remaining body stays closed cut after cut, repeated cuts of
// one bone, the centre bone, the ragdoll or mesh form of the limb, a failed cut changing nothing, a
// posed character, the ragdoll module, and further cuts of a detached part.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dismemberment/RendBone.h"
#include "dismemberment/RendMesh.h"
#include "dismemberment/RendModuleCut.h"
#include "dismemberment/RendModuleRagdoll.h"
#include "dismemberment/RendMultiCut.h"
#include "dismemberment/submodules/SubModuleCutRagdoll.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/dismemberment/recording_modules.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace dismemberment_testing;
using namespace testing_support;
using engine::Transform;

namespace {

// Notes the records the cut sub-modules receive.
struct Pass {
    std::vector<std::string> objects;
    bool multiCut = false, subRagdoll = false;
    Vector3 cutPosition;
    std::string parent;
};
// Sub-module that stores names instead of references, so the entries stay readable after the
// objects are destroyed. Each cut pass adds one Pass, while the two finalize lists keep growing
// over all cuts until a test clears them.
class PassRecorder : public SubModuleBase {
    ENGINE_CLASS(PassRecorder, SubModuleBase)
public:
    std::vector<Pass> passes;
    std::vector<std::string> finalizedPoolable, finalizedDestroyable;
    std::string ModuleName() const override { return "Pass recorder"; }
    void ExecuteModuleCut(SubModuleClass& r) override {
        Pass p;
        // A record whose object is gone is kept as "none", so the number of entries still equals
        // the number of parts handed over.
        for (const auto& part : r.subModuleObjectClasses) p.objects.push_back(part.obj ? part.obj->name() : "none");
        p.multiCut = r.multiCut;
        p.subRagdoll = r.subRagdoll;
        p.cutPosition = r.cutPosition;
        p.parent = r.parent ? r.parent->name() : "none";
        passes.push_back(p);
    }
    void ExecuteModuleExplosion(SubModuleClass&) override {}
    void ExecuteModuleRagdoll(std::vector<Ref<RendBone>>&) override {}
    void FinalizeExecution(std::vector<Ref<GameObject>>& poolable, std::vector<Ref<GameObject>>& destroyable) override {
        for (const auto& o : poolable) finalizedPoolable.push_back(o ? o->name() : "none");
        for (const auto& o : destroyable) finalizedDestroyable.push_back(o ? o->name() : "none");
    }
};

// Every edge of the mesh's triangles, all sub-meshes together, is shared by exactly two triangles.
bool watertight(const engine::Mesh& mesh) {
    // Edges are told apart by vertex index, not by position: two vertices at the same place count
    // as different, so a cap only closes the hole if it uses the ring's own vertices.
    std::map<std::pair<int, int>, int> edges;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int> t = mesh.getTriangles(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                const int a = t[i + size_t(e)], b = t[i + size_t((e + 1) % 3)];
                // The smaller index goes first, because neighbouring triangles run along a shared
                // edge in opposite directions. Triangle 0, 1, 2 counts the edges 0-1, 1-2 and 0-2.
                ++edges[{std::min(a, b), std::max(a, b)}];
            }
    }
    for (const auto& [edge, count] : edges)
        if (count != 2) return false;
    // A mesh without triangles has no open edge either, but must not pass as closed.
    return !edges.empty();
}

std::vector<std::string> childNames(const GameObject& root) {
    std::vector<std::string> out;
    for (const Transform* child : root.transform().children())
        if (!child->gameObject().isDestroyPending()) out.push_back(child->gameObject().name());
    return out;
}

class CutModuleTest : public EngineTest {
protected:
    // The character stays inactive, so a test can still add sub-modules or alter the stored cut
    // data before it calls wake().
    CutModuleTest() {
        eventLog().clear();
        TestCharacterOptions options;
        options.activate = false;
        c = makeTestCharacter(options);
        module = &addModule<RendModuleCut>(r());
        addModule<RendModuleRagdoll>(r());
        recorder = &addSubModule<PassRecorder>(r(), r().cutModules);
        // The event is noted only when a cut is carried out, so an unchanged log is how the tests
        // recognise a refused or failed one.
        r().OnExecuteCut.subscribe([](const std::string& bone) { note("cut " + bone); });
    }
    // Activates the character. With the default of 0 no ragdoll sub-module is added and limbs come
    // off as chunks; a positive number adds one with that threshold.
    void wake(int minimumBoneAmount = 0) {
        if (minimumBoneAmount > 0) addSubModule<SubModuleCutRagdoll>(r(), r().cutModules).minimumBoneAmount = minimumBoneAmount;
        c.root->setActive(true);
    }
    Rendvane& r() { return *c.rendvane; }
    engine::Mesh& shown() { return *c.smr->sharedMesh; }
    // Starts with an empty reference, so the result is empty when nothing was detached and can be
    // tested directly.
    Ref<GameObject> cut(const std::string& bone, Vector3 at) {
        Ref<GameObject> detached;
        r().ExecuteCut(bone, at, detached);
        return detached;
    }
    BonesClass& record(const std::string& bone) { return *r().GetBonesClassPair(bone).bonesClass; }

    TestCharacter c;
    RendModuleCut* module = nullptr;
    PassRecorder* recorder = nullptr;
};

TEST_F(CutModuleTest, TheRemainingBodyStaysClosedAfterOneTwoAndThreeCuts) {
    wake();
    ASSERT_TRUE(watertight(shown()));
    const struct {
        const char* bone;
        Vector3 at;
    } cuts[] = {{"UpperArm", {0.2f, 1.4f, 0}}, {"Leg", {0, 0.5f, 0}}, {"Head", {0, 1.6f, 0}}};
    // This counts indices, three per triangle, which is enough for a comparison. Each cut has to
    // shrink it even though the cut also adds a cap.
    int triangles = int(shown().triangles().size());
    for (const auto& step : cuts) {
        ASSERT_TRUE(cut(step.bone, step.at)) << step.bone;
        EXPECT_EQ(c.smr->sharedMesh.get(), r().centerMesh.get());
        EXPECT_TRUE(watertight(shown())) << "after cutting " << step.bone;
        EXPECT_LT(int(shown().triangles().size()), triangles);
        triangles = int(shown().triangles().size());
        // The count stays at three after every cut: the caps of all cuts share one sub-mesh
        // instead of adding one each.
        EXPECT_EQ(shown().subMeshCount(), 3);
    }
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"cut UpperArm", "cut Leg", "cut Head"}));
    EXPECT_EQ(r().usedBonesClasses.size(), 3u);
    EXPECT_EQ(c.smr->sharedMaterials().size(), 3u);  // the cut material for the caps
    // Only UpperArm was named in the cut, yet the bones further out on the limb are switched off
    // with it.
    EXPECT_FALSE(c.bone("LowerArm").gameObject().activeSelf());
}

TEST_F(CutModuleTest, ARecutFurtherOutDoesNothingAndOneCloserInDetachesOnlyTheChunksBetween) {
    wake();
    // Leg has three chunks, numbered outwards from the body. A cut at height 0.2 falls on index 2
    // and takes only the last one; the cut at 0.8 further down falls on index 0, with chunks 0 and
    // 1 still there to detach.
    const Ref<GameObject> foot = cut("Leg", {0, 0.2f, 0});
    ASSERT_TRUE(foot);
    EXPECT_EQ(foot->name(), "Character - Leg - 2");
    EXPECT_EQ(childNames(*foot), (std::vector<std::string>{"Character - Leg - 2 - Leg - 2"}));
    EXPECT_FALSE(cut("Leg", {0, 0.2f, 0}));
    // Still the one entry from the first cut, so the repeated one raised no event.
    EXPECT_EQ(eventLog().size(), 1u);
    const Ref<GameObject> thigh = cut("Leg", {0, 0.8f, 0});
    ASSERT_TRUE(thigh);
    EXPECT_EQ(childNames(*thigh), (std::vector<std::string>{"Character - Leg - 0 - Leg - 0", "Character - Leg - 0 - Leg - 1"}));
    EXPECT_TRUE(watertight(shown()));
    ASSERT_EQ(r().usedBonesClasses.size(), 1u);  // the cap moved to the new cut
    EXPECT_EQ(r().usedBonesClasses[0].usedCutIndex, 0);
    EXPECT_EQ(record("Leg").cuttedIndex, 0);
    EXPECT_TRUE(record("Hips").firstChildCutted);
}

TEST_F(CutModuleTest, ACutAimedAtTheCentreBoneCutsItsNearestFirstChild) {
    wake();
    // The centre bone cannot come off itself, so the cut passes to one of its first children; at
    // height 0.3 that is Leg.
    EXPECT_TRUE(cut("Hips", {0, 0.3f, 0}));
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"cut Leg"}));
    // With no first children left there is nothing to pass the cut to, and it has to end without
    // an event.
    r().centerBonesClass.firstChildren.clear();
    EXPECT_FALSE(cut("Hips", {0, 1.3f, 0}));
    EXPECT_EQ(eventLog().size(), 1u);
}

TEST_F(CutModuleTest, ALimbWithMinimumBoneAmountBonesBecomesARagdollAndOneFewerChunks) {
    struct Case {
        int minimum;
        bool ragdoll;
    };
    // The arm consists of two bones. A minimum of 2 is just met and gives a ragdoll; a minimum of
    // 3 is missed by one and gives chunks.
    for (const Case& test : {Case{2, true}, Case{3, false}}) {
        // Each case tears the scene down by hand and builds a character of its own. Only c and
        // recorder are renewed, so module still points to the component from the constructor and
        // must not be used in this loop.
        CutModuleTest::TearDown();
        TestCharacterOptions options;
        options.activate = false;
        options.name = "Character " + std::to_string(test.minimum);
        c = makeTestCharacter(options);
        addModule<RendModuleCut>(r());
        recorder = &addSubModule<PassRecorder>(r(), r().cutModules);
        auto& sub = addSubModule<SubModuleCutRagdoll>(r(), r().cutModules);
        sub.minimumBoneAmount = test.minimum;
        sub.moduleActive = false;  // the lookup ignores the switch
        c.root->setActive(true);
        const Ref<GameObject> arm = cut("UpperArm", {0.2f, 1.4f, 0});  // UpperArm and LowerArm
        ASSERT_TRUE(arm);
        const Ref<RendMultiCut> root = arm->getComponent<RendMultiCut>();
        ASSERT_TRUE(root);
        EXPECT_EQ(root->status == MultiCutStatus::Ragdoll, test.ragdoll);
        ASSERT_EQ(recorder->passes.size(), 1u);
        EXPECT_EQ(recorder->passes[0].subRagdoll, test.ragdoll);
        // A ragdoll limb is handed over as one object, a chunked one as four: two chunks for each
        // of the two bones.
        EXPECT_EQ(recorder->passes[0].objects.size(), test.ragdoll ? 1u : 4u);
        EXPECT_EQ(arm->name(), options.name + " - UpperArm - 0" + (test.ragdoll ? " - Ragdoll" : ""));
        // The part's table lists all four chunks in both forms, so a ragdoll part also knows how
        // it can be divided later.
        size_t entries = 0;
        for (const auto& [bone, list] : root->childrenDict) entries += list.size();
        EXPECT_EQ(entries, 4u);
    }
}

TEST_F(CutModuleTest, ARagdollLimbKeepsOnlyItsBonesAndFallsFreeOfTheBody) {
    wake(2);
    const Ref<GameObject> arm = cut("UpperArm", {0.2f, 1.4f, 0});
    ASSERT_TRUE(arm);
    frames(1);  // the removed bones go at the end of the frame
    const Ref<engine::SkinnedMeshRenderer> limb = arm->getComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(limb);
    ASSERT_EQ(limb->bones.size(), 6u);
    std::vector<std::string> live;
    for (const auto& bone : limb->bones) live.push_back(bone ? bone->name() : "null");
    // The array keeps its six slots, with the removed bones as null, because skin weights refer to
    // bones by index; closing the gaps would attach vertices to the wrong bones.
    EXPECT_EQ(live, (std::vector<std::string>{"null", "null", "null", "UpperArm", "LowerArm", "null"}));
    EXPECT_EQ(limb->rootBone.get(), limb->bones[3].get());
    // UpperArm is now the root of the limb. Its joint would tie it to the body and has to go,
    // while LowerArm keeps the one that holds it to UpperArm.
    EXPECT_TRUE(limb->bones[3]->gameObject().getComponents<engine::Joint>().empty());
    EXPECT_EQ(limb->bones[4]->gameObject().getComponents<engine::Joint>().size(), 1u);
    for (const Transform* bone : {limb->bones[3].get(), limb->bones[4].get()}) {
        const Ref<RendBone> rendBone = bone->gameObject().getComponent<RendBone>();
        EXPECT_TRUE(rendBone->multiCut);
        EXPECT_EQ(rendBone->_rendMultiCut.get(), arm->getComponent<RendMultiCut>().get());
        EXPECT_FALSE(rendBone->_rigidbody->isKinematic());
        EXPECT_FLOAT_EQ(rendBone->_rigidbody->drag(), 0.5f);
        EXPECT_FLOAT_EQ(rendBone->_rigidbody->angularDrag(), 1.5f);
    }
    EXPECT_GT(limb->sharedMesh->vertexCount(), 0);
    EXPECT_EQ(limb->sharedMesh->subMeshCount(), 3);
    // Only the copies were made dynamic; the bones they were taken from have to stay under
    // animation control.
    EXPECT_TRUE(c.bone("UpperArm").getComponent<engine::Rigidbody>()->isKinematic());  // the body's own bones
    EXPECT_TRUE(watertight(shown()));
}

TEST_F(CutModuleTest, AFailedCutLeavesTheCharacterAndItsMeshAsTheyWere) {
    // The remaining body's cap names a vertex that the cut removes.
    CutIndexClass& shoulder = r().storage->bonesStorageClasses[3].cutIndexClasses[0];
    ASSERT_EQ(r().storage->bonesStorageClasses[3].boneName, "UpperArm");
    shoulder.sewTrianglesForParent[0] = shoulder.oppositeParentIndexes.front();
    wake();
    // A successful cut comes first, so the failing one has earlier state to spoil: a cut mesh, a
    // used cap and one stored cut index.
    ASSERT_TRUE(cut("Leg", {0, 0.5f, 0}));
    const engine::Mesh* before = c.smr->sharedMesh.get();
    // A copy of the triangles, because the failed cut could alter the mesh in place while the
    // pointer stays the same. Both are compared below.
    const std::vector<int> triangles = before->triangles();
    const size_t kept = r().centerExecutionCutClass.newIndexes.size();
    eventLog().clear();
    EXPECT_FALSE(cut("UpperArm", {0.2f, 1.4f, 0}));
    EXPECT_TRUE(eventLog().empty());
    EXPECT_EQ(c.smr->sharedMesh.get(), before);
    EXPECT_EQ(before->triangles(), triangles);
    EXPECT_FALSE(record("UpperArm").cutted);
    EXPECT_FALSE(record("LowerArm").cutted);
    EXPECT_EQ(r().usedBonesClasses.size(), 1u);
    EXPECT_EQ(r().centerExecutionCutClass.newIndexes.size(), kept);
    EXPECT_EQ(r().centerExecutionCutClass.cutIndexes.size(), 1u);
    EXPECT_TRUE(c.bone("LowerArm").gameObject().activeSelf());
    EXPECT_EQ(r().GetCreatedObjects().size(), 3u);  // the leg's root and its two chunks
}

TEST_F(CutModuleTest, ACutOfAPosedCharacterPutsTheCapsAtThePosedRing) {
    wake();
    // The bone's pivot is at (0.15, 1.4), so the ring at x 0.3 lies 0.15 out along the arm. Turned
    // by 90 degrees, that offset points up and puts the ring at height 1.4 + 0.15 = 1.55.
    c.bone("UpperArm").rotate(Vector3{0, 0, 1}, 90);  // the arm raised straight up
    const Vector3 posedRing{0.15f, 1.55f, 0};          // the ring at x 0.3 in the bind pose
    // Aimed 0.01 above the ring on purpose: with a tolerance of 0.0001, the recorded position has
    // to be the ring itself and not the point passed in.
    ASSERT_TRUE(cut("UpperArm", {0.15f, 1.56f, 0}));
    ASSERT_EQ(recorder->passes.size(), 1u);
    EXPECT_VEC3_NEAR(recorder->passes[0].cutPosition, posedRing, 1e-4f);
    // The body's cap, skinned in the same pose, closes at the posed ring.
    engine::Mesh& baked = engine::Mesh::create("Baked");
    c.smr->bakeMesh(baked);
    // The cap triangles are in the last sub-mesh.
    const std::vector<int> cap = baked.getTriangles(baked.subMeshCount() - 1);
    ASSERT_FALSE(cap.empty());
    Vector3 sum;
    // Cap triangles share corners. The set counts each one once, so the average is the middle of
    // the ring and is not pulled towards corners used more often.
    std::set<int> corners(cap.begin(), cap.end());
    // Baked vertices are in the renderer's local space and must be brought into world space to
    // compare with the ring.
    for (const int v : corners) sum += c.smr->transform().transformPoint(baked.vertices()[size_t(v)]);
    EXPECT_VEC3_NEAR(sum / float(corners.size()), posedRing, 1e-4f);
}

TEST_F(CutModuleTest, TheRagdollGoesLimpWithEverySubModuleInactiveAndStiffensAtReset) {
    auto& sub = addSubModule<RecordingSubModule>(r(), r().ragdollModules, "rag");
    // The switch only keeps the sub-module from being executed. The bones still go limp without
    // it, and the reset still reaches it exactly once.
    sub.moduleActive = false;
    wake();
    eventLog().clear();
    r().ExecuteRagdoll();
    for (const Ref<RendBone>& bone : r().rendBones) EXPECT_FALSE(bone->_rigidbody->isKinematic());
    EXPECT_TRUE(c.smr->updateWhenOffscreen);
    EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "rag.ExecuteModuleRagdoll"), 0);
    r().ResetCharacter();
    for (const Ref<RendBone>& bone : r().rendBones) EXPECT_TRUE(bone->_rigidbody->isKinematic());
    EXPECT_FALSE(c.smr->updateWhenOffscreen);
    EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "rag.Reset"), 1);
}

// ---- a detached part cut again ------------------------------------------------------------------

TEST_F(CutModuleTest, APartOfTwoChunksOfOneBoneLetsItsSecondChunkGo) {
    wake();
    const Ref<GameObject> forearm = cut("LowerArm", {0.5f, 1.4f, 0});
    ASSERT_TRUE(forearm);
    // Drops the pass of the first cut, so the count below covers only the cut of the detached
    // part.
    recorder->passes.clear();
    Ref<GameObject> detached;
    forearm->getComponent<RendMultiCut>()->ExecuteCut("LowerArm", {0.5f, 1.4f, 0}, detached);
    ASSERT_TRUE(detached);
    EXPECT_EQ(detached->name(), "Character - LowerArm - 0 - Cut");
    EXPECT_EQ(childNames(*detached), (std::vector<std::string>{"Character - LowerArm - 0 - LowerArm - 1"}));
    EXPECT_EQ(childNames(*forearm), (std::vector<std::string>{"Character - LowerArm - 0 - LowerArm - 0"}));
    ASSERT_EQ(recorder->passes.size(), 2u);  // each piece in one pass: the detached, then the rest
    EXPECT_EQ(recorder->passes[0].objects, childNames(*detached));
    EXPECT_EQ(recorder->passes[1].objects, childNames(*forearm));
    EXPECT_TRUE(recorder->passes[0].multiCut);
    // The new root made for the split is reported as destroyable, so the clean-up can find it as
    // well.
    EXPECT_EQ(recorder->finalizedDestroyable.back(), detached->name());
    // The detached piece now routes to its new root.
    const Ref<RendMesh> piece = detached->transform().getChild(0)->gameObject().getComponent<RendMesh>();
    EXPECT_EQ(piece->_rendMultiCut.get(), detached->getComponent<RendMultiCut>().get());
}

TEST_F(CutModuleTest, APartOfOneBoneSplitsAtTheChunkNearestTheCut) {
    struct Case {
        float at;
        std::vector<std::string> detached, stays;
    };
    const std::string n = "Character - Leg - 0 - Leg - ";
    // The cut at 0.2 is nearest to chunk 2, which leaves alone while 0 and 1 stay. The cut at 0.8
    // is nearest to chunk 0, and then that one leaves while 1 and 2 stay.
    for (const Case& test : {Case{0.2f, {n + "2"}, {n + "0", n + "1"}}, Case{0.8f, {n + "0"}, {n + "1", n + "2"}}}) {
        CutModuleTest::TearDown();
        c = makeTestCharacter();
        addModule<RendModuleCut>(r());
        const Ref<GameObject> leg = cut("Leg", {0, 0.8f, 0});
        ASSERT_TRUE(leg);
        Ref<GameObject> detached;
        leg->getComponent<RendMultiCut>()->ExecuteCut("Leg", {0, test.at, 0}, detached);
        ASSERT_TRUE(detached);
        EXPECT_EQ(childNames(*detached), test.detached);
        EXPECT_EQ(childNames(*leg), test.stays);
    }
}

TEST_F(CutModuleTest, TheSmallerSideOfAPartDetachesAndStopsChangeNothing) {
    wake();
    const Ref<GameObject> arm = cut("UpperArm", {0.2f, 1.4f, 0});
    RendMultiCut& root = *arm->getComponent<RendMultiCut>();
    // A copy taken before the refused cut, so that its size can be compared with the table
    // afterwards.
    const auto table = root.childrenDict;
    Ref<GameObject> detached;
    root.ExecuteCut("Head", {0, 1.6f, 0}, detached);  // not in the part
    EXPECT_FALSE(detached);
    ASSERT_EQ(root.childrenDict.size(), table.size());
    // Cut at the forearm: both sides hold two chunks, so the rest (the upper arm) goes.
    root.ExecuteCut("LowerArm", {0.6f, 1.4f, 0}, detached);
    ASSERT_TRUE(detached);
    const std::string n = "Character - UpperArm - 0 - ";
    EXPECT_EQ(childNames(*detached), (std::vector<std::string>{n + "UpperArm - 0", n + "UpperArm - 1"}));
    EXPECT_EQ(childNames(*arm), (std::vector<std::string>{n + "LowerArm - 0", n + "LowerArm - 1"}));
    // A part of one piece has nothing to split.
    RendMultiCut& upper = *detached->getComponent<RendMultiCut>();
    Ref<GameObject> again;
    // The detached upper arm has two chunks and can be split once more, which leaves one chunk in
    // it.
    upper.ExecuteCut("UpperArm", {0.2f, 1.4f, 0}, again);
    ASSERT_TRUE(again);
    upper.ExecuteCut("UpperArm", {0.2f, 1.4f, 0}, again);
    // The reference still held the piece from the cut before, so a refused cut has to empty it and
    // not just leave it alone.
    EXPECT_FALSE(again);
    EXPECT_EQ(upper.childrenDict.size(), 1u);
    EXPECT_EQ(upper.childrenDict[0].second.size(), 1u);
}

// A ragdoll limb is a single skinned mesh and cannot be divided by chunks, so the root changes to
// the mesh form before it splits. The checks follow the status, the passes and the removal of the
// skinned copy.
TEST_F(CutModuleTest, ACutOfARagdollPartTurnsItIntoFreshlyCutChunksFirst) {
    wake(2);
    const Ref<GameObject> arm = cut("UpperArm", {0.2f, 1.4f, 0});
    RendMultiCut& root = *arm->getComponent<RendMultiCut>();
    frames(1);
    recorder->passes.clear();
    Ref<GameObject> detached;
    root.ExecuteCut("LowerArm", {0.6f, 1.4f, 0}, detached);
    EXPECT_EQ(root.status, MultiCutStatus::Mesh);
    ASSERT_TRUE(detached);
    ASSERT_EQ(recorder->passes.size(), 2u);
    EXPECT_FALSE(recorder->passes[0].multiCut);  // the sub-modules treat them as freshly cut
    // This list was not cleared together with the passes, so four is the total over both cuts.
    EXPECT_EQ(recorder->finalizedPoolable.size(), 4u);
    frames(1);
    EXPECT_EQ(arm->getComponentsInChildren<engine::SkinnedMeshRenderer>().size(), 0u);  // the copy is gone
    // Two of the four chunks stay under the old root; the other two have moved to the detached
    // one.
    EXPECT_EQ(arm->getComponentsInChildren<RendMesh>().size(), 2u);
}

}  // namespace
