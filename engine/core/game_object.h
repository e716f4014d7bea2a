#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and a list of components.
// Scenes own their objects; an object owns its components. Everything else holds Refs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/detail/component_index.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
namespace detail {
struct SceneData;
}
struct LifecycleAccess;

class GameObject final : public Object {
    ENGINE_CLASS(GameObject, Object)
public:
    GameObject();
    ~GameObject() override;

    // Creates an empty, active object in the active scene (or in `scene`).
    static GameObject& create(std::string name = "GameObject");
    static GameObject& create(std::string name, Scene scene);

    Transform& transform() const { return *transform_; }
    Scene scene() const;

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // [Limit: 0..31]; others are refused with a warning
    bool isStatic = false;

    bool activeSelf() const { return activeSelf_; }
    // Active itself and all its parents are active.
    bool activeInHierarchy() const;
    void setActive(bool active);

    // ---- components ---------------------------------------------------------------------------
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    // Adds a component by class; null (with an error in the log) when the class cannot be created.
    Component* addComponent(const ClassInfo& type);
    // Components in order, the transform first. Components waiting for destruction are skipped by
    // every lookup below but still listed here.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Counts the components the object has had: it changes whenever one is added.
    uint32_t componentsAdded() const { return componentsAdded_; }

    // First component of type T (a class or an interface) on this object.
    template <class T> Ref<T> getComponent() const;
    template <class T> std::vector<Ref<T>> getComponents() const;
    // This object first, then its children depth first; inactive objects only with includeInactive.
    template <class T> Ref<T> getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<Ref<T>> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents upward; inactive objects only with includeInactive.
    template <class T> Ref<T> getComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<Ref<T>> getComponentsInParent(bool includeInactive = false) const;

    // ---- scene-wide searches (running scenes only, in creation order) ----------------------------
    // The first active object with this name; a name with '/' is a path from a root object.
    static Ref<GameObject> find(std::string_view name);
    static Ref<GameObject> findWithTag(std::string_view tag);
    static std::vector<Ref<GameObject>> findGameObjectsWithTag(std::string_view tag);

    void visitFields(FieldVisitor& v) override;
    static void registerMethods(ClassInfo& ci);

private:
    friend struct LifecycleAccess;
    friend class Transform;
    friend struct CloneAccess;
    friend struct LoaderAccess;
    friend struct CloneAttach;
    friend class detail::ComponentIndex;
    template <class T, bool Many>
    void collect(std::vector<Ref<T>>& out) const;
    template <class T, bool Many>
    void collectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const;
    Component& attach(std::unique_ptr<Component> c);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;  // == components_[0]
    detail::SceneData* scene_ = nullptr;  // non-owning: the scene outlives its objects
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // activeInHierarchy as of hierarchyVersion() == activeCheckedAt_ (see game_object.cpp).
    mutable bool activeCached_ = false;
    mutable uint64_t activeCheckedAt_ = 0;
    bool lifecycleActive_ = false;  // active in a running scene, as the lifecycle last saw it
    uint32_t sceneSlot_ = 0;        // place in its scene's list of objects
    uint32_t componentsAdded_ = 1;  // the transform was the first
};

// Every component of type T in the running scenes, in object creation order.
template <class T> std::vector<Ref<T>> findObjectsOfType(bool includeInactive = false);
template <class T> Ref<T> findObjectOfType(bool includeInactive = false);
// The same search that also lists components whose destruction (or whose object's) has been requested
// but not yet carried out: the count of what is still there in this frame.
template <class T> std::vector<Ref<T>> findObjectsOfTypeIncludingDestroyPending(bool includeInactive = false);

}  // namespace engine

namespace engine {

namespace detail {
// Called wherever an object's active flag or a transform's parent changes: cached activeInHierarchy
// answers older than the change are read again.
void hierarchyChanged();
// Counts components entering any scene (added, or brought in with their object). Watchers of the
// scenes compare it with the count they last saw to skip a rescan when nothing arrived.
uint64_t componentsIndexed();
// The objects of the running scenes in order; stops when fn returns false.
void forEachLiveObject(const std::function<bool(GameObject&)>& fn);
// The component index of each running scene in order; stops when visit returns false.
void forEachRunningIndex(bool (*visit)(void* ctx, ComponentIndex&), void* ctx);
template <class Fn>
void forEachRunningIndex(Fn& fn) {
    forEachRunningIndex([](void* ctx, ComponentIndex& index) -> bool { return (*static_cast<Fn*>(ctx))(index); }, &fn);
}

// Component classes declared with ENGINE_CLASS: their type tests go by class, not by dynamic cast.
template <class T>
concept ReflectedComponent = std::is_base_of_v<Component, T> && requires(Component* c) {
    typename T::Self;
    static_cast<T*>(c);
} && std::is_same_v<typename T::Self, T>;

template <class T>
T* componentAs(Component& c) {
    if constexpr (ReflectedComponent<T>) return c.classInfo().isA(T::staticClass()) ? static_cast<T*>(&c) : nullptr;
    else return dynamic_cast<T*>(&c);
}

// Calls fn(T&) for each component of type T in the running scenes, in object creation order, until
// it returns false; destroy-pending components and objects are skipped unless includeDestroyPending,
// inactive objects unless includeInactive. fn must not add or remove components.
template <class T, class Fn>
void forEachComponentOfType(bool includeInactive, Fn&& fn, bool includeDestroyPending = false) {
    if constexpr (ReflectedComponent<T>) {
        static TypesOfClass types(T::staticClass());
        const std::vector<uint32_t>& ids = types.ids();
        auto perScene = [&](ComponentIndex& index) {
            return index.visit(ids, [&](Component& c) {
                const GameObject& o = c.gameObject();
                if ((!includeDestroyPending && (c.isDestroyPending() || o.isDestroyPending())) ||
                    (!includeInactive && !o.activeInHierarchy()))
                    return true;
                return fn(static_cast<T&>(c));
            });
        };
        forEachRunningIndex(perScene);
    } else {
        // Interfaces and unreflected classes: every component is tested.
        forEachLiveObject([&](GameObject& o) {
            if ((!includeDestroyPending && o.isDestroyPending()) || (!includeInactive && !o.activeInHierarchy()))
                return true;
            for (const auto& c : o.components()) {
                if (!includeDestroyPending && c->isDestroyPending()) continue;
                if (T* t = dynamic_cast<T*>(c.get()))
                    if (!fn(*t)) return false;
            }
            return true;
        });
    }
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T, bool Many>
void GameObject::collect(std::vector<Ref<T>>& out) const {
    for (const auto& c : components_) {
        if (c->isDestroyPending()) continue;
        if (T* t = detail::componentAs<T>(*c)) {
            out.emplace_back(t);
            if (!Many) return;
        }
    }
}

template <class T, bool Many>
void GameObject::collectInChildren(std::vector<Ref<T>>& out, bool includeInactive) const {
    if (isDestroyPending() || (!includeInactive && !activeInHierarchy())) return;
    collect<T, Many>(out);
    if (!Many && !out.empty()) return;
    for (Transform* child : transform_->children()) {
        child->gameObject().collectInChildren<T, Many>(out, includeInactive);
        if (!Many && !out.empty()) return;
    }
}

template <class T> Ref<T> GameObject::getComponent() const {
    std::vector<Ref<T>> out;
    collect<T, false>(out);
    return out.empty() ? Ref<T>() : out.front();
}
template <class T> std::vector<Ref<T>> GameObject::getComponents() const {
    std::vector<Ref<T>> out;
    collect<T, true>(out);
    return out;
}
template <class T> Ref<T> GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    collectInChildren<T, false>(out, includeInactive);
    return out.empty() ? Ref<T>() : out.front();
}
template <class T> std::vector<Ref<T>> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    collectInChildren<T, true>(out, includeInactive);
    return out;
}
template <class T> Ref<T> GameObject::getComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->transform_->parent() ? &o->transform_->parent()->gameObject() : nullptr) {
        if (o->isDestroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (Ref<T> r = o->getComponent<T>()) return r;
    }
    return {};
}
template <class T> std::vector<Ref<T>> GameObject::getComponentsInParent(bool includeInactive) const {
    std::vector<Ref<T>> out;
    for (const GameObject* o = this; o; o = o->transform_->parent() ? &o->transform_->parent()->gameObject() : nullptr) {
        if (o->isDestroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
        o->collect<T, true>(out);
    }
    return out;
}

namespace detail {
template <class T>
std::vector<Ref<T>> collectObjectsOfType(bool includeInactive, bool includeDestroyPending) {
    std::vector<Ref<T>> out;
    detail::forEachComponentOfType<T>(
        includeInactive,
        [&](T& t) {
            out.emplace_back(&t);
            return true;
        },
        includeDestroyPending);
    return out;
}
}  // namespace detail

template <class T> std::vector<Ref<T>> findObjectsOfType(bool includeInactive) {
    return detail::collectObjectsOfType<T>(includeInactive, false);
}
template <class T> std::vector<Ref<T>> findObjectsOfTypeIncludingDestroyPending(bool includeInactive) {
    return detail::collectObjectsOfType<T>(includeInactive, true);
}
template <class T> Ref<T> findObjectOfType(bool includeInactive) {
    Ref<T> found;
    detail::forEachComponentOfType<T>(includeInactive, [&](T& t) {
        found.reset(&t);
        return false;
    });
    return found;
}

}  // namespace engine

namespace engine {
template <class T> Ref<T> Component::getComponent() const { return owner_->getComponent<T>(); }
template <class T> std::vector<Ref<T>> Component::getComponents() const { return owner_->getComponents<T>(); }
template <class T> Ref<T> Component::getComponentInChildren(bool includeInactive) const {
    return owner_->getComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<Ref<T>> Component::getComponentsInChildren(bool includeInactive) const {
    return owner_->getComponentsInChildren<T>(includeInactive);
}
template <class T> Ref<T> Component::getComponentInParent(bool includeInactive) const {
    return owner_->getComponentInParent<T>(includeInactive);
}
template <class T> std::vector<Ref<T>> Component::getComponentsInParent(bool includeInactive) const {
    return owner_->getComponentsInParent<T>(includeInactive);
}
}  // namespace engine
