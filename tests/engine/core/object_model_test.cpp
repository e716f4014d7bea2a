// Objects, components, the hierarchy, lookups and references that outlive their targets.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/data_asset.h"
#include "engine/core/detail/object_slots.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_behaviour.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Builds small object trees, changes them and checks what references, lookups, transforms and
// event lists then report. Most tests run on the engine fixture and share one pattern: create
// objects, act on them, call runtime.step() where a destruction has to take effect, then query
// again. References do not keep their targets alive; they read as null once the target is gone.
// Two tests set process-wide counters to their limits to reach the end of slot generations and of
// instance ids.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual void hit() = 0;
};

class Target : public ScriptBehaviour, public IDamageable {
    ENGINE_CLASS(Target, ScriptBehaviour)
public:
    // Static, so it lasts from one test to the next. It holds a reference rather than a raw
    // pointer and therefore turns null when its target is destroyed. With several Targets, the
    // last one to awake is kept.
    static Ref<Target> instance;
    int hits = 0;
    void hit() override { ++hits; }

protected:
    void awake() override { instance = this; }
};
Ref<Target> Target::instance;

class Other : public ScriptBehaviour {
    ENGINE_CLASS(Other, ScriptBehaviour)
};

using ObjectModelTest = testing_support::EngineTest;

TEST_F(ObjectModelTest, ADestroyedObjectReadsAsNullThroughEveryKindOfReference) {
    auto& go = GameObject::create("t");
    auto& t = go.addComponent<Target>();
    Ref<GameObject> object(go);
    Ref<Target> component(t);
    Ref<IDamageable> iface(&t);
    Ref<Transform> transform(go.transform());
    // awake() has already run when addComponent returns, so the instance is set without a step.
    EXPECT_EQ(Target::instance.get(), &t);
    iface->hit();
    EXPECT_EQ(t.hits, 1);

    destroy(go);
    // destroy() marks the object; the step carries the destruction out.
    runtime.step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(iface);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(Target::instance);
    EXPECT_TRUE(object == nullptr);
    try {
        component->hit();
        ADD_FAILURE() << "no NullReferenceError";
    } catch (const NullReferenceError& e) {
        // The message names the type as it is written, not as the compiler mangles it.
        EXPECT_NE(std::string(e.what()).find("Target"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("6Target"), std::string::npos) << e.what();
    }

    // A new object in the same table slot is not mistaken for the old one.
    auto& fresh = GameObject::create("fresh");
    EXPECT_FALSE(object);
    EXPECT_NE(fresh.instanceId(), 0);
}

TEST_F(ObjectModelTest, InstanceIdsAreUniqueAndNeverReused) {
    std::set<int> ids;
    for (int i = 0; i < 50; ++i) {
        auto& go = GameObject::create("o");
        ids.insert(go.instanceId());
        ids.insert(go.transform().instanceId());
        // Destroyed at once, without a step, so each round can reuse the table slots of the one
        // before while the ids must still differ.
        destroyImmediate(&go);
    }
    // Fifty objects with one transform each make 100 ids. Zero is not given out as an id.
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_EQ(ids.count(0), 0u);
}

// A plain object, to walk the slot table without a scene.
class Probe : public Object {};

TEST_F(ObjectModelTest, ASlotWhoseGenerationsAreUsedUpIsRetiredSoOldReferencesStayNull) {
    // The next slot handed out gets the highest generation. Raising it once more would wrap
    // around, and an old reference could then match a new object.
    detail::setNextSlotGenerationForTesting(UINT32_MAX);
    auto last = std::make_unique<Probe>();
    Ref<Probe> stale(last.get());
    // Counted while the object is alive, so its slot is included. One slot more after the next
    // creation proves that the old one was not reused.
    const size_t slots = detail::slotCountForTesting();
    last.reset();
    EXPECT_FALSE(stale);
    // The retired slot is not handed out again: the next object takes a new one.
    std::vector<std::unique_ptr<Probe>> next;
    next.push_back(std::make_unique<Probe>());
    EXPECT_EQ(detail::slotCountForTesting(), slots + 1);
    // Many more objects give a wrongly recycled slot the chance to come up and revive the stale
    // reference.
    for (int i = 0; i < 100; ++i) next.push_back(std::make_unique<Probe>());
    EXPECT_FALSE(stale);
    for (auto& p : next) EXPECT_TRUE(Ref<Probe>(p.get()));
}

TEST_F(ObjectModelTest, CreatingAnObjectOnceTheInstanceIdsAreUsedUpThrowsInsteadOfWrapping) {
    // The counter holds the last id given out: set to the maximum minus 1, it leaves exactly one
    // id, the maximum itself.
    const int previous = detail::exchangeNextInstanceIdForTesting(std::numeric_limits<int>::max() - 1);
    auto last = std::make_unique<Probe>();
    EXPECT_EQ(last->instanceId(), std::numeric_limits<int>::max());
    EXPECT_THROW(std::make_unique<Probe>(), std::overflow_error);
    EXPECT_THROW(GameObject::create("one too many"), std::overflow_error);
    // The failed creations must not disturb an object that already exists.
    EXPECT_TRUE(Ref<Probe>(last.get()));
    // The counter outlives this test, and without its old value later tests could create no
    // objects. The checks above are EXPECTs, so a failed one still lets control get here.
    detail::exchangeNextInstanceIdForTesting(previous);
}

// The answer for every object, walking its parents, as the cache must give it.
bool activeByWalking(const GameObject& o) {
    // Starts with the object itself and ends past the root, whose parent is null. One inactive
    // flag on the way settles the answer.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

TEST_F(ObjectModelTest, ActiveInHierarchyFollowsActiveFlagsAndReparenting) {
    std::vector<GameObject*> all;
    for (int i = 0; i < 40; ++i) all.push_back(&GameObject::create("n" + std::to_string(i)));
    // A fixed seed repeats the same sequence in each run, so a failing step can be reproduced.
    std::mt19937 rng(7);
    for (int step = 0; step < 2000; ++step) {
        // Forty objects and 2000 random changes build and break up chains of varying depth. A
        // change high up must reach the cached answers of everything below it.
        GameObject& o = *all[rng() % all.size()];
        switch (rng() % 3) {
            case 0: o.setActive(!o.activeSelf()); break;
            case 1: o.transform().setParent(&all[rng() % all.size()]->transform()); break;  // cycles are refused
            default: o.transform().setParent(nullptr); break;
        }
        // Asked in a shuffled order, so answers are cached from the middle of chains as well.
        std::vector<GameObject*> order = all;
        std::shuffle(order.begin(), order.end(), rng);
        // Compared after each change, so a stale answer is reported at the step that caused it and
        // not covered up by a later one.
        for (GameObject* g : order) ASSERT_EQ(g->activeInHierarchy(), activeByWalking(*g)) << "step " << step;
    }
}

TEST_F(ObjectModelTest, ADeepHierarchyAnswersActiveInHierarchyForEveryObject) {
    constexpr int kDepth = 10000;
    std::vector<GameObject*> chain{&GameObject::create("root")};
    for (int i = 1; i < kDepth; ++i) {
        GameObject& o = GameObject::create("d");
        // With false the local values are kept, so no world pose has to be worked out along the
        // growing chain.
        o.transform().setParent(&chain.back()->transform(), false);
        chain.push_back(&o);
    }
    GameObject& middle = *chain[kDepth / 2];
    // Index 5000 of 10000 is switched off: 0 to 4999 stay active, 5000 to 9999 do not, although
    // their own flags are still set.
    middle.setActive(false);
    for (int frame = 0; frame < 3; ++frame) {
        runtime.step();
        // Deepest first: the first answer walks the chain once, the rest read what it cached.
        for (int i = kDepth - 1; i >= 0; --i) ASSERT_EQ(chain[i]->activeInHierarchy(), i < kDepth / 2) << i;
        // The search skips the inactive half, leaving 5000 transforms.
        EXPECT_EQ(findObjectsOfType<Transform>().size(), static_cast<size_t>(kDepth / 2));
    }
    // The answers cached for the objects below the middle are now wrong and must be dropped, down
    // to the last one.
    middle.setActive(true);
    EXPECT_TRUE(chain.back()->activeInHierarchy());
    // A change at the bottom concerns the last object alone; its parent stays active.
    chain.back()->setActive(false);
    EXPECT_FALSE(chain.back()->activeInHierarchy());
    EXPECT_TRUE(chain[kDepth - 2]->activeInHierarchy());
}

TEST_F(ObjectModelTest, WorldPlacementFollowsTheParents) {
    auto& parent = GameObject::create("p");
    auto& child = GameObject::create("c");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quaternion::euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setParent(&parent.transform(), false);
    child.transform().setLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the 90 degree yaw turns
    // it to (2, 0, 0), and adding the parent's (10, 0, 0) gives (12, 0, 0).
    EXPECT_VEC3_NEAR(child.transform().position(), Vector3(12, 0, 0), 1e-4f);
    EXPECT_VEC3_NEAR(child.transform().forward(), Vector3(1, 0, 0), 1e-5f);
    EXPECT_VEC3_NEAR(child.transform().lossyScale(), Vector3(2, 2, 2), 1e-4f);
    // The same steps backwards: subtracting the position leaves (2, 0, 0), turning back gives (0,
    // 0, 2), halving gives (0, 0, 1).
    EXPECT_VEC3_NEAR(parent.transform().inverseTransformPoint({12, 0, 0}), Vector3(0, 0, 1), 1e-4f);

    // Keeping the world pose while reparenting to the root.
    child.transform().setParent(nullptr, true);
    EXPECT_VEC3_NEAR(child.transform().localPosition(), Vector3(12, 0, 0), 1e-4f);
    EXPECT_VEC3_NEAR(child.transform().localScale(), Vector3(2, 2, 2), 1e-4f);

    // A parent cannot become its own descendant's child.
    child.transform().setParent(&parent.transform());
    parent.transform().setParent(&child.transform());
    // The refused call changes nothing, so the parent is still a root.
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_TRUE(log.contains("descendant"));
}

TEST_F(ObjectModelTest, LookAtAndRotationsUseDegreesAboutTheWorldAxes) {
    auto& go = GameObject::create("look");
    go.transform().lookAt({0, 0, -5});
    EXPECT_VEC3_NEAR(go.transform().forward(), Vector3(0, 0, -1), 1e-5f);
    go.transform().rotate({0, 90, 0});
    // A yaw of 90 degrees takes +z to +x, and so -z to -x.
    EXPECT_VEC3_NEAR(go.transform().forward(), Vector3(-1, 0, 0), 1e-5f);
    go.transform().lookAt(go.transform().position());  // zero direction: unchanged
    EXPECT_VEC3_NEAR(go.transform().forward(), Vector3(-1, 0, 0), 1e-5f);
}

TEST_F(ObjectModelTest, ChildLookupsGoDepthFirstOwnFirstAndSkipInactiveUnlessAsked) {
    auto& root = GameObject::create("root");
    auto& a = GameObject::create("a");
    auto& a1 = GameObject::create("a1");
    auto& b = GameObject::create("b");
    a.transform().setParent(&root.transform());
    a1.transform().setParent(&a.transform());
    b.transform().setParent(&root.transform());
    // Added in another order than the hierarchy's, so the result must come from walking the tree:
    // root, then a1 below a, then b.
    auto& ta1 = a1.addComponent<Target>();
    auto& tb = b.addComponent<Target>();
    auto& troot = root.addComponent<Target>();

    auto all = root.getComponentsInChildren<Target>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].get(), &troot);
    EXPECT_EQ(all[1].get(), &ta1);
    EXPECT_EQ(all[2].get(), &tb);
    EXPECT_EQ(root.getComponentInChildren<Target>().get(), &troot);

    a.setActive(false);
    // Switching a off hides the Target on its child a1 as well, which leaves those on root and b.
    EXPECT_EQ(root.getComponentsInChildren<Target>().size(), 2u);
    EXPECT_EQ(root.getComponentsInChildren<Target>(true).size(), 3u);
    EXPECT_EQ(b.getComponentInParent<Target>().get(), &tb);
    // The search upwards starts at b itself and goes on to root.
    EXPECT_EQ(b.getComponentsInParent<Target>().size(), 2u);
    // The interface is a second base of Target, so its address may differ from the component's.
    // The cast makes the two comparable.
    EXPECT_EQ(root.getComponent<IDamageable>().get(), static_cast<IDamageable*>(&troot));
    EXPECT_FALSE(root.getComponent<Other>());
}

TEST_F(ObjectModelTest, SceneSearchesListActiveObjectsInCreationOrder) {
    auto& e1 = GameObject::create("e1");
    auto& e2 = GameObject::create("e2");
    auto& e3 = GameObject::create("e3");
    for (GameObject* e : {&e1, &e2, &e3}) e->setTag("Enemy");
    e2.setActive(false);
    auto found = GameObject::findGameObjectsWithTag("Enemy");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].get(), &e1);
    EXPECT_EQ(found[1].get(), &e3);
    EXPECT_EQ(GameObject::findWithTag("Enemy").get(), &e1);
    EXPECT_EQ(GameObject::find("e3").get(), &e3);
    EXPECT_FALSE(GameObject::find("e2"));

    e1.addComponent<Target>();
    e2.addComponent<Target>();
    EXPECT_EQ(findObjectsOfType<Target>().size(), 1u);
    EXPECT_EQ(findObjectsOfType<Target>(true).size(), 2u);

    auto& child = GameObject::create("arm");
    child.transform().setParent(&e3.transform());
    // A slash leads from a root to its child by name.
    EXPECT_EQ(GameObject::find("e3/arm").get(), &child);
    EXPECT_EQ(e3.transform().find("arm"), &child.transform());
}

TEST_F(ObjectModelTest, TheDestroyPendingSearchAlsoListsWhatWaitsForDestruction) {
    auto& a = GameObject::create("a");
    auto& b = GameObject::create("b");
    auto& c = GameObject::create("c");
    a.addComponent<Target>();
    Target& tb = b.addComponent<Target>();
    c.addComponent<Target>();
    // One component and one whole object are marked, so the search is tried with both kinds of
    // waiting.
    destroy(&tb);
    destroy(&c);
    EXPECT_EQ(findObjectsOfType<Target>().size(), 1u);
    EXPECT_EQ(findObjectsOfTypeIncludingDestroyPending<Target>().size(), 3u);
    runtime.step();
    EXPECT_EQ(findObjectsOfTypeIncludingDestroyPending<Target>().size(), 1u);
}

TEST_F(ObjectModelTest, LayersOutsideTheRangeAreRefused) {
    auto& go = GameObject::create("l");
    go.setLayer(8);
    // Layers run from 0 to 31. The earlier 8 shows that a refused value leaves the layer as it was
    // instead of resetting it.
    go.setLayer(32);
    EXPECT_EQ(go.layer(), 8);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

TEST_F(ObjectModelTest, TheTransformCannotBeDestroyedAlone) {
    auto& go = GameObject::create("keep");
    destroy(&go.transform());
    runtime.step();
    // The one component left is the transform.
    EXPECT_EQ(go.components().size(), 1u);
    EXPECT_TRUE(log.contains("transform"));
}

class Settings : public DataAsset {
    ENGINE_CLASS(Settings, DataAsset)
public:
    int value = 1;
    ENGINE_FIELDS(value)
};

TEST_F(ObjectModelTest, AssetsLiveUntilDestroyedOrTheRunEnds) {
    // The reference does not own the asset. It stays alive without a scene object holding it, and
    // destroy() takes effect at the step as it does for objects.
    Ref<Settings> s(AssetStore::create<Settings>());
    EXPECT_TRUE(s);
    destroy(s);
    EXPECT_TRUE(s);
    runtime.step();
    EXPECT_FALSE(s);
}

TEST(EventListTest, InvokeCallsDataListenersThenRunTimeListenersOnceEach) {
    Runtime runtime;
    EventList list;
    std::vector<int> calls;
    // The number returned is the handle that removeListener takes.
    const int first = list.addListener([&] { calls.push_back(1); });
    // Adds to the list while it is being invoked. The listeners of the running call must stay as
    // they were when it began.
    list.addListener([&] {
        calls.push_back(2);
        list.addListener([&] { calls.push_back(3); });  // runs from the next invoke on
    });
    list.invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    list.removeListener(first);
    calls.clear();
    list.invoke();
    // The second invoke runs the listener added during the first. It adds another one as well,
    // which is not called yet, so 3 appears once.
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

TEST(EventTest, HandlersRunInSubscriptionOrderAndCanBeRemoved) {
    Event<int> e;
    std::vector<int> seen;
    e += [](int) {};  // the customary empty first handler
    const int id = e.subscribe([&](int v) { seen.push_back(v); });
    e.subscribe([&](int v) { seen.push_back(v * 10); });
    e(2);
    e.unsubscribe(id);
    e(3);
    // e(2) reaches both handlers and gives 2 and 20. With the first removed, e(3) gives 30 alone.
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 30}));
}

}  // namespace
