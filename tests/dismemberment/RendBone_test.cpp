// Routing of the per-bone, per-chunk and hit-rig interfaces: to the character, to a part root, never
// to a component that is gone; and the ragdoll cut's push.

#include <gtest/gtest.h>

#include "dismemberment/RendBone.h"
#include "dismemberment/RendMesh.h"
#include "dismemberment/RendMultiCut.h"
#include "dismemberment/RendPuppet.h"
#include "tests/dismemberment/recording_modules.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace dismemberment_testing;
using namespace testing_support;

namespace {

// Notes every call that reaches it.
class RecordingPartRoot : public RendMultiCut {
    ENGINE_CLASS(RecordingPartRoot, RendMultiCut)
public:
    void ExecuteCut(const std::string& b, Vector3) override { note("root cut " + b); }
    void ExecuteCut(const std::string& b, Vector3, Vector3) override { note("root cut " + b + " with force"); }
    // Hands back its own object, so a test can tell that the caller's reference really travelled
    // through the bone to the root.
    void ExecuteCut(const std::string& b, Vector3, Ref<GameObject>& detached) override {
        note("root cut " + b + " out");
        detached.reset(&gameObject());
    }
    // Leaves the out reference untouched; only the note shows that this overload was chosen.
    void ExecuteCut(const std::string& b, Vector3, Vector3, Ref<GameObject>&) override {
        note("root cut " + b + " with force out");
    }
    void SpawnCutParticles(Vector3, Vector3) override { note("root particles"); }
    // Each explosion overload notes a different text, so the log tells which one the router
    // picked, not merely that an explosion arrived.
    void ExecuteExplosion() override { note("root explosion"); }
    void ExecuteExplosion(float) override { note("root explosion radial"); }
    void ExecuteExplosion(Vector3, float) override { note("root explosion at"); }
    void ExecuteExplosion(std::vector<Ref<GameObject>>& parts) override {
        note("root explosion out");
        parts.emplace_back(&gameObject());
    }
    void ExecuteExplosion(float, std::vector<Ref<GameObject>>&) override { note("root explosion radial out"); }
    void ExecuteExplosion(Vector3, float, std::vector<Ref<GameObject>>&) override { note("root explosion at out"); }
};

class RoutingTest : public EngineTest {
protected:
    // The modules are added while the character is inactive, so they are all in place when it
    // wakes. The log is cleared first of what an earlier test left in it, and again at the end to
    // drop whatever adding and waking noted; a test can then compare the whole log or its front.
    RoutingTest() {
        eventLog().clear();
        TestCharacterOptions options;
        options.activate = false;
        c = makeTestCharacter(options);
        cut = &addModule<RecordingCut>(*c.rendvane);
        addModule<RecordingExplosion>(*c.rendvane);
        addModule<RecordingRagdoll>(*c.rendvane);
        addSubModule<RecordingParticles>(*c.rendvane, c.rendvane->cutModules);
        c.root->setActive(true);
        eventLog().clear();
    }
    // Only the link to the character is set. The part has no chunk table, which is enough because
    // the cut and explosion overloads are replaced by ones that just note the call.
    RecordingPartRoot& partRoot() {
        auto& root = GameObject::create("part root").addComponent<RecordingPartRoot>();
        root._rendvane = c.rendvane;
        return root;
    }
    TestCharacter c;
    RecordingCut* cut = nullptr;
};

TEST_F(RoutingTest, ABonesPositionOnlyCutCutsThatBoneNotTheNearestOne) {
    RendBone& head = c.rendBone("Head");
    // The point lies at the forearm, so a search for the nearest bone would not give Head; the
    // bone must pass its own name.
    head.ExecuteCut(c.bone("LowerArm").position());
    EXPECT_EQ(eventLog().front(), "cut Head");
}

TEST_F(RoutingTest, ARagdollCutAtTheCentreOfMassStartsTheRagdollWithoutAPush) {
    RendBone& arm = c.rendBone("UpperArm");
    // The push runs from the hit point to the centre of mass. Here the two coincide, so there is
    // no direction, and even a strength of 1000 has to give exactly zero and not an invalid
    // vector.
    arm.ExecuteRagdollCut(arm._rigidbody->worldCenterOfMass(), 1000.0f);
    // The order matters as well: the ragdoll starts before the cut, and the finalizing step comes
    // last.
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"ragdoll", "cut UpperArm", "cut.FinalizeExecution"}));
    EXPECT_TRUE(cut->lastForce == Vector3::zero());
    EXPECT_TRUE(c.rendvane->ragdollActive);

    // Without the reset the second cut would meet a bone that is already cut and a ragdoll that is
    // already running.
    c.rendvane->ResetCharacter();
    // The hit is 2 units below the centre of mass, so the offset is (0, 2, 0), its direction (0,
    // 1, 0), and a strength of 10 gives (0, 10, 0). The distance does not scale the push.
    const Vector3 below = arm._rigidbody->worldCenterOfMass() - Vector3(0, 2, 0);
    arm.ExecuteRagdollCut(below, 10.0f);
    EXPECT_VEC3_NEAR(cut->lastForce, Vector3(0, 10, 0), 1e-4f);
}

TEST_F(RoutingTest, BonesOfACutOffPartRouteToItsRootButCutParticlesAndRagdollCutsToTheCharacter) {
    RecordingPartRoot& root = partRoot();
    RendBone& arm = c.rendBone("LowerArm");
    // The flag and the reference are set together by hand, which puts the bone in the state of one
    // that belongs to a detached part.
    arm.multiCut = true;
    arm._rendMultiCut.reset(&root);
    Ref<GameObject> detached;
    std::vector<Ref<GameObject>> parts;
    arm.ExecuteCut(Vector3());
    arm.ExecuteCut(Vector3(), Vector3(0, 1, 0));
    // A name given explicitly wins over the bone's own: the log shows UpperArm although the call
    // goes through LowerArm.
    arm.ExecuteCut("UpperArm", Vector3(), detached);
    arm.ExecuteExplosion(50.0f);
    arm.ExecuteExplosion(parts);
    arm.SpawnCutParticles({}, {});
    // The last entry comes from the character's particle sub-module. Had the part root received
    // the call, it would read "root particles".
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"root cut LowerArm", "root cut LowerArm with force",
                                                    "root cut UpperArm out", "root explosion radial",
                                                    "root explosion out", "particles at 0.000000 toward 0.000000 on Character"}));
    EXPECT_EQ(detached, Ref<GameObject>(&root.gameObject()));
    EXPECT_EQ(parts.size(), 1u);

    eventLog().clear();
    // A ragdoll cut begins with "ragdoll" from the character's module, although the bone still
    // points at the part root.
    arm.ExecuteRagdollCut(Vector3(), Vector3(0, 0, 1));
    EXPECT_EQ(eventLog().front(), "ragdoll");
}

TEST_F(RoutingTest, AChunkRoutesEverythingToItsRootWithItsBone) {
    RendMesh& chunk = GameObject::create("chunk").addComponent<RendMesh>();
    // The chunk has no RendBone to ask, so this name is what the cuts without a bone argument pass
    // on.
    chunk._boneName = "Leg";
    chunk._rendMultiCut.reset(&partRoot());
    Ref<GameObject> detached;
    chunk.ExecuteCut(Vector3(), Vector3(), detached);
    chunk.ExecuteCut("Spine", Vector3());
    chunk.ExecuteExplosion(Vector3(), 3.0f);
    chunk.SpawnCutParticles({2, 0, 0}, {});
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"root cut Leg with force out", "root cut Spine", "root explosion at",
                                                    "particles at 2.000000 toward 0.000000 on Character"}));

    eventLog().clear();
    // No frame passes after the destroy, so the chunk has to treat a root that is only marked for
    // destruction as gone already.
    engine::destroy(chunk._rendMultiCut);
    chunk.ExecuteExplosion();
    chunk.ExecuteCut(Vector3());
    EXPECT_TRUE(eventLog().empty());
}

TEST_F(RoutingTest, ABoneNeverReachesAComponentThatIsGoneOrBeingDestroyed) {
    RendBone& leg = c.rendBone("Leg");
    c.rendvane->SceneCleanup();
    // These two calls run in the same frame as the cleanup, the ones after frames(1) once it has
    // passed; both stages must stay silent.
    leg.ExecuteExplosion(50.0f);
    leg.ExecuteCut(Vector3());
    EXPECT_TRUE(eventLog().empty());
    frames(1);
    eventLog().clear();
    // The list starts with one empty entry, so finding it empty at the end proves that it is
    // cleared even when nothing explodes.
    std::vector<Ref<GameObject>> parts(1);
    leg.ExecuteExplosion(parts);
    leg.ExecuteRagdollCut(Vector3(), 5.0f);
    leg.SpawnCutParticles({}, {});
    EXPECT_TRUE(eventLog().empty());
    EXPECT_TRUE(parts.empty());
}

class PuppetTest : public RoutingTest {
protected:
    // Builds the puppet on an inactive object so that its fields are set before it wakes. The
    // frame afterwards lets its start step run, which the tests need because the reset handler is
    // registered by then.
    RendPuppet& puppet(bool setInactive, RendBone* bone) {
        GameObject& o = GameObject::create("puppet");
        o.setActive(false);
        RendPuppet& p = o.addComponent<RendPuppet>();
        p.setInactive = setInactive;
        p.rendBone.reset(bone);
        o.setActive(true);
        frames(1);  // start
        return p;
    }
};

TEST_F(PuppetTest, APuppetForwardsToItsBoneHidesAndShowsAgainOnReset) {
    RendPuppet& p = puppet(true, &c.rendBone("Leg"));
    p.ExecuteExplosion(50.0f);
    ASSERT_FALSE(eventLog().empty());
    // Searching backwards from position 0 can only match at the very beginning, so this is a test
    // for the prefix.
    EXPECT_EQ(eventLog().front().rfind("explode ", 0), 0u);
    EXPECT_FALSE(p.gameObject().activeSelf());
    eventLog().clear();
    p.ExecuteExplosion(50.0f);  // changes nothing, hides all the same
    EXPECT_TRUE(eventLog().empty());
    EXPECT_FALSE(p.gameObject().activeSelf());

    c.rendvane->ResetCharacter();
    EXPECT_TRUE(p.gameObject().activeSelf());
}

TEST_F(PuppetTest, APuppetWithoutHidingStaysAndOneWithoutABoneDoesNothing) {
    const size_t handlers = c.rendvane->OnCharacterReset.size();
    RendPuppet& shown = puppet(false, &c.rendBone("Head"));
    RendPuppet& empty = puppet(true, nullptr);
    // Neither puppet registers for the reset: the first never hides, and the second has no bone
    // through which to reach a character.
    EXPECT_EQ(c.rendvane->OnCharacterReset.size(), handlers);
    shown.ExecuteCut(Vector3());
    empty.ExecuteCut(Vector3());
    empty.ExecuteRagdollCut(Vector3(), 1.0f);
    EXPECT_EQ(eventLog().front(), "cut Head");
    EXPECT_TRUE(shown.gameObject().activeSelf());
    EXPECT_TRUE(empty.gameObject().activeSelf());
}

TEST_F(PuppetTest, ADestroyedPuppetLeavesTheResetEvent) {
    const size_t handlers = c.rendvane->OnCharacterReset.size();
    RendPuppet& p = puppet(true, &c.rendBone("Head"));
    // A puppet that hides adds exactly one handler, and the count has to fall back once it is
    // destroyed.
    EXPECT_EQ(c.rendvane->OnCharacterReset.size(), handlers + 1);
    engine::destroy(p.gameObject());
    frames(1);
    EXPECT_EQ(c.rendvane->OnCharacterReset.size(), handlers);
    // Raises the event once more after the puppet is gone; a handler left behind would run on a
    // destroyed object here.
    c.rendvane->ResetCharacter();
}

TEST_F(PuppetTest, APuppetOutlivingItsCharacterIsSafe) {
    RendPuppet& p = puppet(true, &c.rendBone("Head"));
    // The character goes first, so both the forwarded call and the puppet's own destruction have
    // to cope with a bone and an event that no longer exist. The error log is the evidence.
    engine::destroy(c.root);
    frames(1);
    p.ExecuteExplosion();
    engine::destroy(p.gameObject());
    frames(1);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

}  // namespace
