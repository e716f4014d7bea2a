// The auto-despawn sub-module: despawn after the timer (at once for 0), shrinking and moving over the
// last part of it, detached children, resets before the timer and the pool kept consistent.

#include <gtest/gtest.h>

#include "dismemberment/DetachedChild.h"
#include "dismemberment/RendModuleCut.h"
#include "dismemberment/RendModuleExplosion.h"
#include "dismemberment/submodules/MoveObject.h"
#include "dismemberment/submodules/ShrinkObject.h"
#include "dismemberment/submodules/SubModuleAutoDespawn.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "shared/tools/QMPool.h"
#include "tests/dismemberment/submodule_support.h"

using namespace dismemberment_testing;
using Quillmarsh::Shared::Tools::QMPool;
using Objects = std::vector<Ref<GameObject>>;

namespace {

// Drives the auto-despawn sub-module with hand-made or exploded objects, then steps simulated time
// to see when they shrink, leave the scene or go back to the pool. Objects enter through
// FinalizeExecution as two lists, one to return to the pool and one to destroy, while detached
// children enter through a module record. The timer and shrink settings are set before that call.
// Counts on one shared pool template, taken before and after, reveal a part that was lost or
// handed back twice.
class AutoDespawnTest : public SubModuleTest {
protected:
    // The sub-module and the explosion module are both in place before wake(), which ends the
    // set-up.
    AutoDespawnTest() : despawn(addSubModule<SubModuleAutoDespawn>(r(), r().explosionModules)) {
        addModule<RecordingExplosion>(r());
        wake();
    }
    // The pool counts by template, so active() and waiting() cover whatever was made from this one
    // object. Tests compare them with an earlier reading rather than with a fixed number.
    GameObject& templ() const { return *assets.defaultReferences->pooledMesh; }
    int active() const { return QMPool::GetCountActive(templ()); }
    int waiting() const { return QMPool::GetCountInactive(templ()); }
    // Spaces the parts 3 units apart from x = 10, so parts(2) stand at x = 10 and 13. Only the
    // objects are kept from what part() builds.
    Objects parts(int n) {
        Objects out;
        for (int i = 0; i < n; ++i) out.push_back(part({float(i) * 3 + 10, 1, 0}).obj);
        return out;
    }
    // Seconds of frames.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    SubModuleAutoDespawn& despawn;
};

TEST_F(AutoDespawnTest, EditorAnswersAndTheExplosionModuleClearsAllowShrink) {
    EXPECT_EQ(despawn.ModuleName(), "Auto Despawn");
    EXPECT_EQ(despawn.imageIndex(), 9);
    EXPECT_FALSE(despawn.CompatibleRagdoll());
    // The cut goes first as a control: allowShrink has to survive it, or the false after the
    // explosion would not show that the class passed in makes the difference.
    despawn.ModuleAdded(RendModuleCut::staticClass());
    EXPECT_TRUE(despawn.allowShrink);
    despawn.ModuleAdded(RendModuleExplosion::staticClass());
    EXPECT_FALSE(despawn.allowShrink);
}

TEST_F(AutoDespawnTest, TimerZeroDespawnsInsideTheCallAndNeverShrinks) {
    despawn.despawnTimer = 0;
    // Shrinking is asked for on purpose, so the test proves that a zero timer wins over it.
    despawn.shrink = true;
    const int before = active();
    Objects poolable = parts(2);
    // An odd scale makes the pool's reset visible at the end, where it has to be back at one.
    poolable[0]->transform().setLocalScale({2, 2, 2});
    GameObject& root = GameObject::create("root");
    Objects destroyable{Ref<GameObject>(&root)};
    EXPECT_EQ(active(), before + 2);
    despawn.FinalizeExecution(poolable, destroyable);
    EXPECT_EQ(active(), before);
    EXPECT_FALSE(poolable[0]->activeSelf());
    // The part is inactive as soon as the call returns, but the root is only marked: its
    // destruction comes later, which is why the plain reference can still be read here.
    EXPECT_TRUE(root.isDestroyPending());
    EXPECT_TRUE(r().poolableObjects.empty());  // returned through the component
    frames(2);
    EXPECT_VEC3_NEAR(poolable[0]->transform().localScale(), Vector3::one(), 1e-6f);  // the pool's own reset
}

TEST_F(AutoDespawnTest, ChunksShrinkAndSinkOverTheLastQuarterThenGoBackToThePool) {
    // The last quarter of 4 seconds runs from 3 to 4, so shrinking and sinking take exactly one
    // second and their progress can be read as a fraction from 0 to 1.
    despawn.despawnTimer = 4;
    despawn.shrink = despawn.move = true;
    Objects poolable = parts(1);
    GameObject& chunk = *poolable[0];
    chunk.addComponent<engine::BoxCollider>();
    // Kinematic keeps gravity from moving the chunk. Otherwise the position check before the last
    // quarter would fail for a reason unrelated to the sub-module.
    chunk.addComponent<engine::Rigidbody>().setKinematic(true);
    Objects destroyable;
    despawn.FinalizeExecution(poolable, destroyable);
    // Both components are attached at once, although neither may change the chunk until 3 seconds
    // have passed.
    ASSERT_TRUE(chunk.getComponent<ShrinkObject>() && chunk.getComponent<MoveObject>());

    // 2.9 seconds is 174 frames, just short of the start at 3 seconds. The next 36 frames bring
    // the total to 3.5.
    seconds(2.9f);
    EXPECT_VEC3_NEAR(chunk.transform().localScale(), Vector3::one(), 1e-6f);
    EXPECT_VEC3_NEAR(chunk.transform().position(), Vector3(10, 1, 0), 1e-5f);
    seconds(0.6f);  // halfway through the last second
    // The progress is read from the component because frame stepping can put it slightly off 0.5.
    // The exact checks below then use the real value.
    const float t = chunk.getComponent<ShrinkObject>()->elapsedTime;
    EXPECT_NEAR(t, 0.5f, 0.05f);
    // The scale runs in a straight line from 1 to 0.01, so t = 0.5 gives 1 - 0.99 x 0.5 = 0.505.
    // The height drops one unit over the same time, from 1 to 0.5.
    EXPECT_NEAR(chunk.transform().localScale().x, 1 + (0.01f - 1) * t, 1e-4f);
    EXPECT_NEAR(chunk.transform().position().y, 1 - t, 1e-4f);
    // By now the collider and the body have been taken off, so the shrinking chunk no longer takes
    // part in physics.
    EXPECT_FALSE(chunk.getComponent<engine::Collider>());
    EXPECT_FALSE(chunk.getComponent<engine::Rigidbody>());
    EXPECT_TRUE(chunk.activeSelf());
    // This brings the total to 4.1 seconds, past the timer.
    seconds(0.6f);
    EXPECT_FALSE(chunk.activeSelf());
}

TEST_F(AutoDespawnTest, APartRootShrinksAsOneAndIsDestroyedAfterTheTimer) {
    despawn.despawnTimer = 1;
    despawn.shrink = true;
    // Zero makes the shrinking span the whole timer instead of its last part.
    despawn.startShrinking = 0;
    GameObject& root = GameObject::create("root");
    // Read before the parts are taken, so getting back to this number means that both chunks were
    // returned.
    const int before = active();
    Objects poolable = parts(2);
    for (const auto& p : poolable) p->transform().setParent(&root.transform());
    // Destruction is seen through this reference, which turns false once the object is gone. The
    // plain reference must not be used after that.
    const Ref<GameObject> rootRef(&root);
    Objects destroyable{rootRef};
    // A part root's further cut hands only its root: its chunks still go back to the pool.
    poolable.clear();
    despawn.FinalizeExecution(poolable, destroyable);
    EXPECT_TRUE(root.getComponent<ShrinkObject>());
    seconds(0.5f);
    // Halfway through a straight run from 1 to 0.01 the scale is about 0.505, so 0.6 leaves room
    // for a few frames.
    EXPECT_LT(root.transform().localScale().x, 0.6f);
    seconds(0.6f);
    EXPECT_FALSE(rootRef);
    // The chunks were children of the destroyed root, yet they count as returned: they have to
    // leave it before it goes, or they would be destroyed with it.
    EXPECT_EQ(active(), before);
    EXPECT_TRUE(r().poolableObjects.empty());
}

TEST_F(AutoDespawnTest, AResetBeforeTheTimerDropsEveryPendingStepAndThePoolStaysConsistent) {
    despawn.despawnTimer = 1;
    despawn.shrink = true;
    r().ExecuteExplosion();  // the stand-in explosion makes 11 parts
    // A copy, because the reset hands the parts back and the check after it still needs their
    // number.
    const Objects poolable = r().poolableObjects;
    ASSERT_FALSE(poolable.empty());
    Objects copy = poolable, none;
    despawn.FinalizeExecution(copy, none);
    // Read while the parts are out, so the reset has to raise it by exactly their number.
    const int waitingBefore = waiting();
    r().ResetCharacter();
    EXPECT_EQ(waiting(), waitingBefore + int(poolable.size()));
    // Cleared after the reset so that only warnings from the wait below are counted. Two seconds
    // is well past the timer, so a step still pending would have fired by then.
    log.clear();
    seconds(2);
    EXPECT_EQ(waiting(), waitingBefore + int(poolable.size()));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
}

TEST_F(AutoDespawnTest, ADespawnThenAResetHandsEveryPartToThePoolOnce) {
    despawn.despawnTimer = 0.5f;
    // Read before the explosion here, unlike in the test above. The count falls by the number of
    // parts and has to climb back to the same value.
    const int waitingBefore = waiting();
    r().ExecuteExplosion();
    Objects copy = r().poolableObjects, none;
    const int made = int(copy.size());
    despawn.FinalizeExecution(copy, none);
    seconds(1);
    EXPECT_EQ(waiting(), waitingBefore);
    EXPECT_TRUE(r().poolableObjects.empty());
    log.clear();
    // The parts are already in the pool, so a reset that still had them listed would hand them
    // back a second time and change the count or log a warning.
    r().ResetCharacter();
    EXPECT_EQ(waiting(), waitingBefore);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    // Taken again, the same parts come back out.
    r().ExecuteExplosion();
    EXPECT_EQ(int(r().poolableObjects.size()), made);
    // The second explosion draws the full number out of the waiting parts, which it could not do
    // if the pool had lost some of them.
    EXPECT_EQ(waiting(), waitingBefore - made);
}

TEST_F(AutoDespawnTest, DetachedChildrenDeactivateAfterTheTimerUnlessAResetCameFirst) {
    despawn.despawnTimer = 1;
    GameObject& hat = *c.hat;
    SubModuleClass record;
    // Detached children reach the sub-module through the record of an explosion or a cut, not
    // through FinalizeExecution.
    record.children = {Ref<engine::Transform>(&hat.transform())};
    despawn.ExecuteModuleExplosion(record);
    EXPECT_TRUE(hat.getComponent<DetachedChild>()->detached);
    EXPECT_EQ(r().detachedChildren, Objects{Ref<GameObject>(&hat)});
    seconds(1.1f);
    EXPECT_FALSE(hat.activeSelf());

    r().ResetCharacter();
    EXPECT_TRUE(hat.activeSelf());
    despawn.ExecuteModuleCut(record);
    // Half a second before the reset and one second after it make 1.5 in total, so a deactivation
    // left pending from the cut would have hit the hat by the last check.
    seconds(0.5f);
    r().ResetCharacter();
    seconds(1);
    EXPECT_TRUE(hat.activeSelf());
}

TEST_F(AutoDespawnTest, WithThePoolOffChunksAreDestroyed) {
    // The setting lives on the shared assets, so it is switched back on at the end.
    assets.globalSettings->poolActive = false;
    despawn.despawnTimer = 0.5f;
    GameObject& chunk = GameObject::create("chunk");
    Objects poolable{Ref<GameObject>(&chunk)}, none;
    despawn.FinalizeExecution(poolable, none);
    seconds(1);
    // The reference itself turns false, which means destroyed. A pooled part would still exist and
    // merely be inactive.
    EXPECT_FALSE(poolable[0]);
    assets.globalSettings->poolActive = true;
}

}  // namespace
