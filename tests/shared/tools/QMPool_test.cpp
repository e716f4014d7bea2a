// The pool registry: what Get, Release and Preload do to objects, their components and the counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/instantiate.h"
#include "shared/tools/QMPool.h"
#include "shared/tools/QMPoolable.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Tools;
using engine::GameObject;
using engine::Ref;

namespace {

// Checks the pool registry, which keeps one pool per template. Get takes a waiting object or
// creates one, stamps its poolable components with the template, marks them as handed out and runs
// their spawn hooks. Release follows the stamp back to the pool, runs the unspawn hooks and
// deactivates the object; a release it cannot accept is logged, and the object is then either
// destroyed or left as it was. The tests read the result from the two counts, the components'
// fields, the message log and this shared list of hook calls.
std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

// Notes each hook with its object's name and whether the object was active at that moment.
class RecordingPoolable : public QMPoolable {
    ENGINE_CLASS(RecordingPoolable, QMPoolable)
protected:
    void OnPoolSpawn() override { note("spawn"); }
    void OnPoolUnSpawn() override { note("unspawn"); }

private:
    void note(const char* what) {
        hookLog().push_back(gameObject().name() + "." + what + (gameObject().activeInHierarchy() ? "" : " (inactive)"));
    }
};

class QMPoolTest : public testing_support::EngineTest {
protected:
    // The list is static, so entries of an earlier test would otherwise show up in this one.
    QMPoolTest() { hookLog().clear(); }

    GameObject& makeTemplate(const char* name = "template") {
        GameObject& t = GameObject::create(name);
        // A position away from the origin lets a test see that a new object takes over the
        // template's place.
        t.transform().setPosition({1, 2, 3});
        return t;
    }
    std::shared_ptr<QMPool::ObjectPool> ownPool(GameObject& source) {
        const Ref<GameObject> t(&source);
        // The create step returns a bare copy and adds no poolable component; that is left to the
        // registry. The template is captured by reference handle, so the lambda does not depend on
        // the parameter's lifetime.
        return std::make_shared<QMPool::ObjectPool>(QMPool::ObjectPool::Settings{
            .create = [t] { return engine::instantiate(t); },
            .onGet = [](Ref<GameObject>& o) { o->setActive(true); },
            .onRelease = [](Ref<GameObject>& o) { o->setActive(false); },
            .onDestroy = [](Ref<GameObject>& o) { engine::destroy(o); },
        });
    }
};

TEST_F(QMPoolTest, GetCreatesAPoolAndReleaseThenGetReturnsTheSameObject) {
    GameObject& t = makeTemplate();
    EXPECT_EQ(QMPool::TryGetExistingPool(t), nullptr);

    Ref<GameObject> a = QMPool::Get(t);
    ASSERT_TRUE(a);
    auto pool = QMPool::TryGetExistingPool(t);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->maxSize(), 10000);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_VEC3_NEAR(a->transform().position(), engine::Vector3(1, 2, 3), 1e-6f);
    Ref<QMPoolable> p = a->getComponent<QMPoolable>();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->pooled);
    EXPECT_EQ(p->sourceTemplate, &t);
    EXPECT_EQ(QMPool::GetCountActive(t), 1);
    EXPECT_EQ(QMPool::GetCountInactive(t), 0);

    GameObject& parent = GameObject::create("parent");
    // The object is parented so that the release has something to undo: a waiting object must not
    // stay under a parent that may be destroyed with its children.
    a->transform().setParent(&parent.transform());
    p->Release();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_TRUE(p->pooled);
    EXPECT_EQ(QMPool::GetCountActive(t), 0);
    EXPECT_EQ(QMPool::GetCountInactive(t), 1);

    Ref<GameObject> b = QMPool::Get(t);
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(p->pooled);
    // Reuse must find the component added by the first Get and not add another.
    EXPECT_EQ(b->getComponents<QMPoolable>().size(), 1u);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(QMPoolTest, EveryActivePoolableIsStampedAndHooksRunOwnFirst) {
    GameObject& t = makeTemplate("root");
    t.addComponent<RecordingPoolable>();
    GameObject& child = GameObject::create("child");
    child.transform().setParent(&t.transform());
    child.addComponent<RecordingPoolable>();
    GameObject& hidden = GameObject::create("hidden");
    hidden.transform().setParent(&t.transform());
    hidden.addComponent<RecordingPoolable>();
    // The copy inherits this inactive state. The search for components skips the child, so it gets
    // neither stamp nor hook call and its pooled flag stays true.
    hidden.setActive(false);

    Ref<GameObject> o = QMPool::Get(t);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"root(Clone).spawn", "child.spawn"}));
    for (const Ref<QMPoolable>& p : o->getComponentsInChildren<QMPoolable>(true)) {
        const bool stamped = p->gameObject().name() != "hidden";
        EXPECT_EQ(p->sourceTemplate == &t, stamped) << p->gameObject().name();
        EXPECT_EQ(p->pooled, !stamped) << p->gameObject().name();
    }

    hookLog().clear();
    QMPool::Release(o);
    // The hooks run while the object is still active; the return step deactivates it afterwards.
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"root(Clone).unspawn", "child.unspawn"}));
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(QMPoolTest, PreloadRegistersTheGivenPoolAndFillsItToTheAmount) {
    GameObject& t = makeTemplate();
    t.addComponent<RecordingPoolable>();
    auto own = ownPool(t);

    const std::vector<Ref<GameObject>> made = QMPool::Preload(t, own, 25, false);
    // The pool is empty and new, so all 25 objects have to be created. They go straight to
    // waiting, and no hook runs, because none of them was handed out.
    EXPECT_EQ(made.size(), 25u);
    EXPECT_EQ(QMPool::TryGetExistingPool(t), own);
    EXPECT_EQ(own->countAll(), 25);
    EXPECT_EQ(QMPool::GetCountInactive(t), 25);
    for (const Ref<GameObject>& o : made) {
        ASSERT_TRUE(o);
        EXPECT_FALSE(o->activeSelf());
        Ref<QMPoolable> p = o->getComponent<QMPoolable>();
        EXPECT_EQ(p->sourceTemplate, &t);
        EXPECT_TRUE(p->pooled);
    }
    EXPECT_TRUE(hookLog().empty());

    // A full pool takes nothing more; a later pool object is ignored.
    auto other = ownPool(t);
    // The pool already holds 25 objects, so for an amount of 25 or 10 there is nothing missing.
    EXPECT_TRUE(QMPool::Preload(t, other, 25, true).empty());
    EXPECT_TRUE(QMPool::Preload(t, other, 10, false).empty());
    EXPECT_EQ(QMPool::TryGetExistingPool(t), own);

    // Waiting objects are taken first, so a larger amount reuses them and creates nothing.
    const std::vector<Ref<GameObject>> again = QMPool::Preload(t, other, 30, false);
    // The number taken is the amount minus the pool's total: 30 - 25 = 5. All five come from the
    // waiting objects, so the total stays at 25.
    EXPECT_EQ(again.size(), 5u);
    EXPECT_EQ(own->countAll(), 25);
    EXPECT_EQ(again.front(), made.front());  // returned last to first, so taken first to last
}

TEST_F(QMPoolTest, PreloadOfAPoolWithOnlyHandedOutObjectsCreatesTheRest) {
    GameObject& t = makeTemplate();
    const Ref<GameObject> a = QMPool::Get(t);
    QMPool::Get(t);
    QMPool::Get(t);
    // Handed-out objects count towards the amount: 5 - 3 = 2 are missing. None is waiting, so both
    // are new. The pool passed in is ignored, since the first Get has registered one.
    const std::vector<Ref<GameObject>> made = QMPool::Preload(t, ownPool(t), 5, false);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made[0], made[1]);
    EXPECT_NE(made[0], a);
    EXPECT_EQ(QMPool::GetCountActive(t), 3);
    EXPECT_EQ(QMPool::GetCountInactive(t), 2);
    // Preload adds the component an object lacks.
    EXPECT_EQ(made[0]->getComponent<QMPoolable>()->sourceTemplate, &t);
}

TEST_F(QMPoolTest, ReleasingAnObjectWithoutPoolableDestroysIt) {
    Ref<GameObject> stray(&GameObject::create("stray"));
    QMPool::Release(stray);
    EXPECT_TRUE(log.contains("stray has no QM_Poolable component and will be destroyed!"));
    // Destruction takes effect when the frame runs, so the reference is tested after a step.
    runtime.step();
    EXPECT_FALSE(stray);
}

TEST_F(QMPoolTest, ReleasingAnObjectWhoseTemplateHasNoPoolDestroysIt) {
    GameObject& unpooled = makeTemplate("unpooled");
    Ref<GameObject> stamped(&GameObject::create("stamped"));
    // This stamp names a template for which no Get or Preload has made a pool, while the second
    // object has no stamp at all. Both end in the same message and are destroyed.
    stamped->addComponent<QMPoolable>().sourceTemplate.reset(&unpooled);
    Ref<GameObject> unstamped(&GameObject::create("unstamped"));
    unstamped->addComponent<QMPoolable>();

    QMPool::Release(stamped);
    QMPool::Release(unstamped);
    EXPECT_EQ(testing_support::texts(log),
              (std::vector<std::string>{"No pool found for stamped", "No pool found for unstamped"}));
    runtime.step();
    EXPECT_FALSE(stamped);
    EXPECT_FALSE(unstamped);
}

TEST_F(QMPoolTest, SecondReleaseLeavesPoolConsistent) {
    GameObject& t = makeTemplate();
    t.addComponent<RecordingPoolable>();
    Ref<GameObject> o = QMPool::Get(t);
    QMPool::Release(o);
    hookLog().clear();

    // The refusal has to come before the hooks and must not destroy the object, which is still
    // waiting in the pool. If it were stored twice, two later calls of Get could hand out the same
    // object.
    QMPool::Release(o);
    EXPECT_TRUE(log.contains("template(Clone) is already in its pool and was not released again"));
    EXPECT_TRUE(hookLog().empty());
    runtime.step();
    ASSERT_TRUE(o);
    EXPECT_EQ(QMPool::GetCountActive(t), 0);
    EXPECT_EQ(QMPool::GetCountInactive(t), 1);
    EXPECT_EQ(QMPool::Get(t), o);
}

TEST_F(QMPoolTest, ReleasingADeactivatedObjectLeavesItHandedOut) {
    GameObject& t = makeTemplate();
    Ref<GameObject> o = QMPool::Get(t);
    // Deactivating by hand is not a release: the object still counts as active in the pool, and
    // its pooled flag stays false.
    o->setActive(false);
    QMPool::Release(o);
    EXPECT_TRUE(log.contains("template(Clone) is inactive and was not released to its pool"));
    runtime.step();
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->getComponent<QMPoolable>()->pooled);
    EXPECT_EQ(QMPool::GetCountActive(t), 1);

    // The refusal changed nothing, so the same object can be released normally once it is active
    // again.
    o->setActive(true);
    QMPool::Release(o);
    EXPECT_EQ(QMPool::GetCountInactive(t), 1);
}

TEST_F(QMPoolTest, ARefusedReleaseMarksNoComponent) {
    GameObject& t = makeTemplate("root");
    t.addComponent<RecordingPoolable>();
    GameObject& child = GameObject::create("child");
    child.transform().setParent(&t.transform());
    child.addComponent<RecordingPoolable>();
    Ref<GameObject> o = QMPool::Get(t);
    const std::vector<Ref<QMPoolable>> parts = o->getComponentsInChildren<QMPoolable>();
    ASSERT_EQ(parts.size(), 2u);
    // The child is marked by hand while the root is not. Release has to check all parts before it
    // marks any; marking as it goes would leave the root flagged as pooled although the object is
    // still out.
    parts[1]->pooled = true;
    hookLog().clear();

    QMPool::Release(o);
    EXPECT_TRUE(log.contains("already in its pool"));
    EXPECT_FALSE(parts[0]->pooled);
    EXPECT_TRUE(hookLog().empty());
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(QMPool::GetCountActive(t), 1);
}

TEST_F(QMPoolTest, ACopyThePoolNeverHandedOutIsNotTakenIn) {
    GameObject& t = makeTemplate();
    Ref<GameObject> o = QMPool::Get(t);
    Ref<GameObject> copy = engine::instantiate(o);
    Ref<QMPoolable> p = copy->getComponent<QMPoolable>();
    EXPECT_FALSE(p->sourceTemplate);  // the stamp is not copied
    // The stamp is set by hand so that the release finds a pool and gets as far as asking whether
    // that pool handed the object out. Without it, the copy would be destroyed for having no pool.
    p->sourceTemplate.reset(&t);

    QMPool::Release(copy);
    EXPECT_TRUE(log.contains("was not handed out by its pool"));
    EXPECT_FALSE(p->pooled);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(QMPool::GetCountInactive(t), 0);
}

TEST_F(QMPoolTest, GetSkipsObjectsDestroyedWhileWaiting) {
    GameObject& t = makeTemplate();
    Ref<GameObject> o = QMPool::Get(t);
    QMPool::Release(o);
    // The object is destroyed while it waits, without the pool being told, so the pool is left
    // with a dead reference that Get has to pass over.
    engine::destroy(o);
    runtime.step();
    ASSERT_FALSE(o);

    Ref<GameObject> fresh = QMPool::Get(t);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(fresh->getComponents<QMPoolable>().size(), 1u);
    EXPECT_EQ(fresh->getComponent<QMPoolable>()->sourceTemplate, &t);
    EXPECT_EQ(QMPool::GetCountActive(t), 1);
    // The dead object must not linger in either count: one object is out and none is waiting.
    EXPECT_EQ(QMPool::GetCountInactive(t), 0);
}

TEST_F(QMPoolTest, QueriesOfATemplateWithoutPoolAndReleasesOfNothingAreQuiet) {
    GameObject& t = makeTemplate();
    EXPECT_EQ(QMPool::GetCountActive(t), 0);
    EXPECT_EQ(QMPool::GetCountInactive(t), 0);
    QMPool::Release(Ref<GameObject>());
    Ref<GameObject> gone(&GameObject::create("gone"));
    // Immediate destruction makes the reference dead without a frame step. Release thus meets both
    // an empty reference and one whose object is gone, and has to return without a message for
    // each.
    engine::destroyImmediate(gone.get());
    QMPool::Release(gone);
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
