// The object model's lifecycle: wake, enable, disable and destruction as objects are activated,
// reparented, moved between scenes and destroyed.
//
// Each object remembers whether the lifecycle last saw it live (active in a running scene) and each
// component whether it last saw it enabled; syncing compares that with the current flags and runs the
// callbacks for the difference. Callbacks may change activation again, so every step re-reads state.

#include <algorithm>
#include <unordered_set>

#include "engine/core/assets.h"
#include "engine/core/detail/lifecycle.h"
#include "engine/core/log.h"

namespace engine {

// Gathers the private state that the free functions below read and write; accessors that return a
// reference serve for both.
struct LifecycleAccess {
    static bool& live(GameObject& o) { return o.lifecycleActive_; }
    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& enabledNow(Component& c) { return c.lifecycleEnabled_; }
    static GameObject* owner(Component& c) { return c.owner_; }
    static detail::SceneData*& scene(GameObject& o) { return o.scene_; }
    static std::vector<std::unique_ptr<Component>>& components(GameObject& o) { return o.components_; }
    static Transform*& parent(Transform& t) { return t.parent_; }
    static std::vector<Transform*>& children(Transform& t) { return t.children_; }
    static void awake(Component& c) { c.engineAwake(); }
    static void enable(Component& c) { c.engineEnable(); }
    static void disable(Component& c) { c.engineDisable(); }
    static void destroyed(Component& c) { c.engineDestroy(); }
    static void halt(Component& c) { c.engineHalt(); }
    static void markPending(Object& o) { o.destroyPending_ = true; }
    static bool& activeSelf(GameObject& o) { return o.activeSelf_; }
    static uint32_t& sceneSlot(GameObject& o) { return o.sceneSlot_; }
    // The order number comes from a per-object counter that goes up with each component, not from
    // the list size, so removing a component does not make a later one repeat a number.
    static void setOwner(Component& c, GameObject& o) {
        c.owner_ = &o;
        c.order_ = o.componentsAdded_++;
    }

    // A child follows its parent's recorded live flag, not the parent's own active flag. A root
    // needs a running scene, and without a scene it is not live.
    static bool parentLive(GameObject& o) {
        Transform* p = o.transform().parent();
        if (p) return live(p->gameObject());
        return o.scene_ && o.scene_->running();
    }

    // Brings an object and its subtree in line with the wanted state, parents before children. If
    // the recorded flag already matches, the descendants are not visited at all.
    static void syncNode(GameObject& o, bool parentIsLive) {
        const bool shouldLive = parentIsLive && o.activeSelf() && !o.isDestroyPending();
        if (shouldLive == live(o)) return;
        // Recorded before any callback runs, so a nested sync started by a callback compares
        // against the new state instead of repeating this transition.
        live(o) = shouldLive;
        auto& comps = components(o);
        // Walks by index and re-reads the size, because a callback may add a component and
        // reallocate the vector.
        for (size_t i = 0; i < comps.size(); ++i) {
            Component& c = *comps[i];
            detail::syncComponent(c);
            // Halting follows the sync, so the disable callback runs first. Components that were
            // not enabled are halted too.
            if (!shouldLive) halt(c);
        }
        // Iterates over a copy, since callbacks may change the child list. The live flag is read
        // again for each child in case a callback has switched this object off.
        const std::vector<Transform*> kids = o.transform().children();
        for (Transform* k : kids) syncNode(k->gameObject(), live(o));
    }
};

namespace detail {

void syncActivation(GameObject& root) { LifecycleAccess::syncNode(root, LifecycleAccess::parentLive(root)); }

// Sets both directions of the link but does not take the child out of a former parent's list, and
// runs no activation sync.
void linkChild(Transform& child, Transform& parent) {
    LifecycleAccess::parent(child) = &parent;
    LifecycleAccess::children(parent).push_back(&child);
    hierarchyChanged();
}

void setActiveSelfQuietly(GameObject& object, bool active) {
    LifecycleAccess::activeSelf(object) = active;
    hierarchyChanged();
}

// The reference stays good after the move because only the owning pointer moves, not the
// component. Nothing is woken here; that waits for a sync.
Component& attachComponentQuietly(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    LifecycleAccess::setOwner(c, object);
    LifecycleAccess::components(object).push_back(std::move(component));
    if (SceneData* scene = LifecycleAccess::scene(object)) scene->components.add(c);
    return c;
}

// Wakes a component at most once, when its object is first live, then enables or disables it if
// the wanted state differs from the recorded one. A component without an owner is left alone.
void syncComponent(Component& c) {
    GameObject* o = LifecycleAccess::owner(c);
    if (!o) return;
    const bool objectLive = LifecycleAccess::live(*o);
    if (objectLive && !LifecycleAccess::awoken(c) && !c.isDestroyPending()) {
        // Set before the call, so a sync started from inside the wake callback does not wake it
        // twice.
        LifecycleAccess::awoken(c) = true;
        LifecycleAccess::awake(c);
    }
    // The live flag is read afresh instead of reusing objectLive, because waking may have
    // deactivated the object.
    const bool shouldEnable = LifecycleAccess::live(*o) && LifecycleAccess::awoken(c) && c.isEnabledSelf() &&
                              !c.isDestroyPending();
    bool& now = LifecycleAccess::enabledNow(c);
    if (shouldEnable && !now) {
        // Recorded before the callback for the same reason as the awoken flag: a nested sync must
        // find the change already made.
        now = true;
        LifecycleAccess::enable(c);
    } else if (!shouldEnable && now) {
        now = false;
        LifecycleAccess::disable(c);
    }
}

SceneData& sceneOf(const GameObject& object) {
    SceneData* s = LifecycleAccess::scene(const_cast<GameObject&>(object));
    return s ? *s : defaultScene();
}

void attachObject(SceneData& scene, std::unique_ptr<GameObject> object) {
    GameObject& o = *object;
    LifecycleAccess::scene(o) = &scene;
    // The slot is the index that the push below fills; takeObject uses it to find the object
    // without a search.
    LifecycleAccess::sceneSlot(o) = static_cast<uint32_t>(scene.objects.size());
    scene.objects.push_back(std::move(object));
    for (auto& c : LifecycleAccess::components(o)) scene.components.add(*c);
}

std::unique_ptr<GameObject> takeObject(SceneData& scene, GameObject& object) {
    const uint32_t slot = LifecycleAccess::sceneSlot(object);
    // The slot must hold this very object; otherwise nothing changes and the caller gets null.
    if (LifecycleAccess::scene(object) != &scene || slot >= scene.objects.size() || scene.objects[slot].get() != &object)
        return nullptr;
    for (auto& c : LifecycleAccess::components(object)) scene.components.remove(*c);
    std::unique_ptr<GameObject> owned = std::move(scene.objects[slot]);
    LifecycleAccess::scene(object) = nullptr;
    // The moved-out entry stays behind as a null hole, so the slots of the other objects remain
    // valid. Holes at the end are trimmed straight away.
    ++scene.objectHoles;
    while (!scene.objects.empty() && !scene.objects.back()) {
        scene.objects.pop_back();
        --scene.objectHoles;
    }
    // Squeezing keeps the order, so the component lists stay sorted.
    if (scene.objectHoles * 2 > scene.objects.size()) {
        // Reached once more than half the entries are holes: with 10 entries, 5 holes are
        // tolerated and 6 are not. Positions shift, so each slot is renumbered afterwards.
        std::erase(scene.objects, nullptr);
        scene.objectHoles = 0;
        for (size_t i = 0; i < scene.objects.size(); ++i)
            LifecycleAccess::sceneSlot(*scene.objects[i]) = static_cast<uint32_t>(i);
    }
    return owned;
}

void setObjectScene(GameObject& object, SceneData* scene) {
    SceneData* from = LifecycleAccess::scene(object);
    if (from == scene || !scene) return;
    // The subtree is listed in full before anything moves. Children come off the stack last first,
    // so of children A and B, B is attached before A.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        for (Transform* k : g->transform().children()) stack.push_back(&k->gameObject());
    }
    for (GameObject* g : subtree) {
        SceneData* owner = LifecycleAccess::scene(*g);
        // Objects that belong to no scene have no owner to take them from and are skipped.
        std::unique_ptr<GameObject> owned = owner ? takeObject(*owner, *g) : nullptr;
        if (owned) attachObject(*scene, std::move(owned));
    }
}

namespace {
// Lists each parent ahead of its descendants; destroyObjectNow relies on this when it walks the
// list backwards.
void collectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* k : o.transform().children()) collectSubtree(k->gameObject(), out);
}

void destroyComponentNow(Component& c) {
    GameObject* o = LifecycleAccess::owner(c);
    if (!o) return;
    // The pending mark makes the sync below choose disabled, and keeps it from waking a component
    // that never woke.
    LifecycleAccess::markPending(c);
    syncComponent(c);  // disables it
    LifecycleAccess::halt(c);
    if (LifecycleAccess::awoken(c)) LifecycleAccess::destroyed(c);
    if (SceneData* scene = LifecycleAccess::scene(*o)) scene->components.remove(c);
    auto& comps = LifecycleAccess::components(*o);
    // Searched only now, after the callbacks, since they may have changed the list. Erasing the
    // entry frees the component, so c must not be used afterwards.
    auto it = std::find_if(comps.begin(), comps.end(), [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != comps.end()) comps.erase(it);
}

// Destroys a subtree in phases: mark everything, run the callbacks, cut the links, then free. The
// marks come first so that no callback can wake or enable a component that is about to go.
void destroyObjectNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    for (GameObject* g : subtree) {
        LifecycleAccess::markPending(*g);
        for (auto& c : LifecycleAccess::components(*g)) LifecycleAccess::markPending(*c);
    }
    // Disable callbacks and routine ends, then destroy callbacks, parents before children.
    LifecycleAccess::syncNode(root, false);
    // Refs let the loop skip an object that an earlier destroy callback has already freed.
    std::vector<Ref<GameObject>> keep(subtree.begin(), subtree.end());
    for (Ref<GameObject>& g : keep) {
        if (!g) continue;
        auto& comps = LifecycleAccess::components(*g);
        for (size_t i = 0; i < comps.size(); ++i) {
            Component& c = *comps[i];
            LifecycleAccess::halt(c);
            if (LifecycleAccess::awoken(c)) {
                // Cleared before the call so that a nested destruction of the same component does
                // not run its destroy callback again.
                LifecycleAccess::awoken(c) = false;
                LifecycleAccess::destroyed(c);
            }
        }
    }
    // Unlink the hierarchy so that no destructor sees a freed parent or child.
    if (Transform* p = root.transform().parent()) std::erase(LifecycleAccess::children(*p), &root.transform());
    LifecycleAccess::parent(root.transform()) = nullptr;
    hierarchyChanged();
    // Holds the objects until the loop has cut the links of the whole subtree; nothing is freed
    // before that.
    std::vector<std::unique_ptr<GameObject>> owned;
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        LifecycleAccess::children(g->transform()).clear();
        LifecycleAccess::parent(g->transform()) = nullptr;
        if (SceneData* sd = LifecycleAccess::scene(*g)) {
            if (auto p = takeObject(*sd, *g)) owned.push_back(std::move(p));
        }
    }
    owned.clear();  // children first
}
}  // namespace

// Scene objects and components are torn down here; any other object is handed to the asset store.
void destroyNow(Object& object) {
    if (auto* g = dynamic_cast<GameObject*>(&object)) destroyObjectNow(*g);
    else if (auto* c = dynamic_cast<Component*>(&object)) destroyComponentNow(*c);
    else AssetStore::release(object);
}

// Only sets flags, for a game object across its whole subtree and components; no callback runs
// here.
void markDestroyPending(Object& object) {
    LifecycleAccess::markPending(object);
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        std::vector<GameObject*> subtree;
        collectSubtree(*g, subtree);
        for (GameObject* o : subtree) {
            LifecycleAccess::markPending(*o);
            for (auto& c : LifecycleAccess::components(*o)) LifecycleAccess::markPending(*c);
        }
    }
}

void unloadScene(SceneData& scene) {
    scene.state = SceneState::Unloading;
    // Only roots are collected, because destroying a root takes its subtree along.
    std::vector<GameObject*> roots;
    for (auto& o : scene.objects)
        if (o && !o->transform().parent()) roots.push_back(o.get());
    // Callbacks of one root may destroy another, whose Ref then reads as null and is skipped.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (Ref<GameObject>& r : refs)
        if (r) destroyObjectNow(*r);
    // Drops the remaining holes and any object that callbacks added during the teardown.
    scene.objects.clear();
    scene.objectHoles = 0;
}

}  // namespace detail
}  // namespace engine
