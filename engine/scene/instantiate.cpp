/*
 * Copies an object with its hierarchy into a scene, places the copy and then activates it. A clone
 * is built in passes: nodes and fields are copied while a map from source to copy fills up,
 * references are redirected through that map, and the new objects are handed to the scene last.
 * The public overloads then add the name suffix, the parent link and the placement. They call
 * syncActivation at the end, so the quiet steps must be finished by then.
 */
#include "engine/scene/instantiate.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/runtime/detail/runtime_state.h"
#include "engine/scene/detail/clone.h"
#include "engine/scene/detail/scene_access.h"
#include "engine/scene/scene_manager.h"

namespace engine {

struct CloneAccess {
    static void link(Transform& child, Transform& parent) { detail::linkChild(child, parent); }
    static void setActiveSelf(GameObject& o, bool active) { detail::setActiveSelfQuietly(o, active); }
    static void onCloned(Component& c, const Component& src) { c.onCloned(src); }
};

namespace detail {

namespace {
// State for a single clone: run cloneNode on the root, then remap. Until cloneInto hands them
// over, `made` owns the objects; the raw pointers in the other two members stay good while it
// grows, because only the owning pointers move.
struct Cloner {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<Component*, const Component*>> pairs;
    std::vector<std::unique_ptr<GameObject>> made;  // preorder

    // Copies one node and recurses into its children. The root gets a null parentClone and stays
    // unlinked, so the caller can choose its parent. Components and children already marked for
    // destruction are left out.
    GameObject& cloneNode(GameObject& src, Transform* parentClone) {
        auto owned = std::make_unique<GameObject>();
        GameObject& dst = *owned;
        // Stored before the children are visited, so cloneInto attaches a parent ahead of its
        // children.
        made.push_back(std::move(owned));
        dst.setName(src.name());
        dst.setTag(src.tag());
        dst.setLayer(src.layer());
        dst.isStatic = src.isStatic;
        dst.hideFlags = src.hideFlags;
        CloneAccess::setActiveSelf(dst, src.activeSelf());
        map[&src] = &dst;
        Transform& st = src.transform();
        Transform& dt = dst.transform();
        dt.setLocalPosition(st.localPosition());
        dt.setLocalRotation(st.localRotation());
        dt.setLocalScale(st.localScale());
        // The component loop below skips the transform, so it is mapped here; otherwise references
        // to a source transform would keep pointing at the original.
        map[&st] = &dt;
        for (const auto& c : src.components()) {
            if (c.get() == &st || c->isDestroyPending()) continue;
            const ClassInfo& ci = c->classInfo();
            if (!ci.createObject) {
                Log::warning("Instantiate: '" + ci.name + "' on '" + src.name() + "' cannot be cloned");
                continue;
            }
            std::unique_ptr<Object> fresh = ci.createObject();
            auto* comp = dynamic_cast<Component*>(fresh.get());
            if (!comp) continue;
            // Released only after the cast has worked; until then `fresh` deletes the object on
            // the early exit.
            fresh.release();
            std::unique_ptr<Component> ownedComp(comp);
            copyFields(*comp, *c);
            Component& attached = CloneAttach::attachUnsynced(dst, std::move(ownedComp));
            map[c.get()] = &attached;
            pairs.emplace_back(&attached, c.get());
        }
        if (parentClone) CloneAccess::link(dt, *parentClone);
        for (Transform* child : st.children()) {
            if (child->gameObject().isDestroyPending()) continue;
            cloneNode(child->gameObject(), &dt);
        }
        return dst;
    }

    void remap() {
        // Runs once the whole tree is copied, since a field may refer to a node cloned later. A
        // target that is not in the map lies outside the copied set and is kept.
        for (auto& [dst, src] : pairs) {
            forEachRef(*dst, [&](const TypeDesc& t, void* value) {
                Object* target = t.refGet(value);
                if (!target) return;
                auto it = map.find(target);
                if (it != map.end()) t.refSet(value, it->second);
            });
        }
        // A separate loop, so the first onCloned hook already sees redirected references in the
        // other cloned components.
        for (auto& [dst, src] : pairs) CloneAccess::onCloned(*dst, *src);
    }
};
}  // namespace

GameObject& cloneInto(SceneData& scene, GameObject& original) {
    Cloner c;
    GameObject& root = c.cloneNode(original, nullptr);
    c.remap();
    for (auto& o : c.made) attachObject(scene, std::move(o));
    return root;
}


Component* matchingComponent(GameObject& original, GameObject& clone, const Component& component) {
    // Walk the same path of child indexes and the same component index.
    std::vector<int> path;
    const Transform* t = &component.transform();
    while (t && t != &original.transform()) {
        const Transform* p = t->parent();
        if (!p) return nullptr;
        int idx = 0;
        for (Transform* k : p->children()) {
            if (k == t) break;
            ++idx;
        }
        path.push_back(idx);
        t = p;
    }
    Transform* ct = &clone.transform();
    // The indexes were gathered from the component upwards, so they are read backwards to descend
    // from the clone's root.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        ct = ct->getChild(*it);
        if (!ct) return nullptr;
    }
    const auto& srcComps = component.gameObject().components();
    size_t index = 0;
    for (size_t i = 0; i < srcComps.size(); ++i)
        if (srcComps[i].get() == &component) index = i;
    const auto& dstComps = ct->gameObject().components();
    return index < dstComps.size() ? dstComps[index].get() : nullptr;
}

}  // namespace detail

namespace {
GameObject* cloneToScene(const Ref<GameObject>& original, Transform* parent) {
    GameObject* src = original.get();
    if (!src) {
        Log::error("Instantiate: the object to instantiate is null");
        return nullptr;
    }
    // A parent decides the scene. Without one the active scene is used, and the default scene when
    // that handle finds none.
    detail::SceneData* scene = parent ? &detail::sceneOf(parent->gameObject())
                                      : detail::sceneByHandle(SceneManager::activeScene().handle());
    if (!scene) scene = &detail::defaultScene();
    GameObject& root = detail::cloneInto(*scene, *src);
    root.setName(src->name() + "(Clone)");
    return &root;
}
}  // namespace

Ref<GameObject> instantiate(const Ref<GameObject>& original) {
    GameObject* clone = cloneToScene(original, nullptr);
    if (!clone) return {};
    // A nested original has local values relative to its own parent, so the world position and
    // rotation are set again on the unparented clone. The scale stays the copied local one.
    clone->transform().setPosition(original->transform().position());
    clone->transform().setRotation(original->transform().rotation());
    // Activation comes last, so components that wake see the final name, parent and placement.
    detail::syncActivation(*clone);
    return clone;
}

Ref<GameObject> instantiate(const Ref<GameObject>& original, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* clone = cloneToScene(original, parent);
    if (!clone) return {};
    // Linked before placing, because the position is a world value: under an unrotated, unscaled
    // parent at x = 10, position x = 3 becomes local x = -7.
    if (parent) CloneAccess::link(clone->transform(), *parent);
    clone->transform().setPosition(position);
    clone->transform().setRotation(rotation);
    detail::syncActivation(*clone);
    return clone;
}

Ref<GameObject> instantiate(const Ref<GameObject>& original, Transform* parent, bool instantiateInWorldSpace) {
    GameObject* clone = cloneToScene(original, parent);
    if (!clone) return {};
    if (parent) {
        if (instantiateInWorldSpace) {
            CloneAccess::link(clone->transform(), *parent);
            clone->transform().setPosition(original->transform().position());
            clone->transform().setRotation(original->transform().rotation());
        } else {
            // The copied local placement now counts from the new parent: local x = 2 under an
            // unrotated, unscaled parent at x = 10 ends up at world x = 12.
            CloneAccess::link(clone->transform(), *parent);
        }
    } else {
        clone->transform().setPosition(original->transform().position());
        clone->transform().setRotation(original->transform().rotation());
    }
    detail::syncActivation(*clone);
    return clone;
}

}  // namespace engine

namespace engine {
Component& CloneAttach::attachUnsynced(GameObject& object, std::unique_ptr<Component> component) {
    return detail::attachComponentQuietly(object, std::move(component));
}
}  // namespace engine
