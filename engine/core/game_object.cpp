/*
 * Builds scene objects, keeps their active state and searches the running scenes for them. The
 * constructor gives an object its Transform, create() hands it to a scene, and only then does the
 * lifecycle see it. Changes to activity raise one shared version number, which puts every cached
 * activeInHierarchy() answer out of date at once. The searches by name and tag walk the objects
 * through forEachLiveObject() and do their own filtering.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/detail/lifecycle.h"
#include "engine/core/log.h"

namespace engine {

// ---- Component ----------------------------------------------------------------------------------

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
void Component::setName(std::string name) { owner_->setName(std::move(name)); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(std::string_view tag) const { return owner_->compareTag(tag); }

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component without an owner only stores the flag; attach() syncs it once it has one.
    if (ownerOrNull()) detail::syncComponent(*this);
}

// ---- GameObject ---------------------------------------------------------------------------------

GameObject::GameObject() {
    setName("GameObject");
    auto t = std::make_unique<Transform>();
    // The transform is wired by hand, not through attach(), so it is components_[0] from the start
    // and no lifecycle step runs for it here.
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Still in a scene only when the scene itself goes (a template's, say).
    if (scene_)
        for (auto& c : components_) scene_->components.remove(*c);
    // Components go in reverse order; the transform, which others may read, goes last.
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::create(std::string name) { return create(std::move(name), Scene()); }

GameObject& GameObject::create(std::string name, Scene scene) {
    detail::SceneData* data = detail::sceneByHandle(scene.handle());
    // A handle that matches no scene falls back to the active scene.
    if (!data) data = &detail::defaultScene();
    auto owned = std::make_unique<GameObject>();
    // Taken before the move, because the scene owns the object from attachObject on.
    GameObject& o = *owned;
    o.setName(std::move(name));
    detail::attachObject(*data, std::move(owned));
    detail::syncActivation(o);
    return o;
}

Scene GameObject::scene() const { return SceneAccess::make(scene_ ? scene_->handle : 0); }

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::warning("A layer must be in 0..31; '" + name() + "' keeps layer " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

namespace {
// Counts changes to active flags and parents; each object caches its answer with the count it saw.
uint64_t gHierarchyVersion = 1;
}  // namespace

void detail::hierarchyChanged() { ++gHierarchyVersion; }

bool GameObject::activeInHierarchy() const {
    const uint64_t now = gHierarchyVersion;
    // The version starts at 1 and a new object's activeCheckedAt_ at 0, so its first query
    // computes the answer.
    if (activeCheckedAt_ == now) return activeCached_;
    // Up to the nearest ancestor whose answer is current (or past the root), noting the topmost
    // inactive object on the way; then every object walked is cached, so deep hierarchies read each
    // object once per change rather than once per descendant.
    bool above = true;
    const GameObject* topInactive = nullptr;
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.activeCheckedAt_ == now) {
            above = o.activeCached_;
            // A current answer already covers everything above that ancestor.
            break;
        }
        if (!o.activeSelf_) topInactive = &o;
    }
    // Objects at or below the topmost inactive one are inactive; those above it take the answer above.
    bool belowInactive = topInactive != nullptr;
    // Example: A is the root, B its inactive child, C an active child of B, and nothing is cached.
    // Asked for C, the first walk leaves topInactive at B and above true. This walk then caches C
    // and B as inactive, clears belowInactive after B, and caches A as active.
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.activeCheckedAt_ == now) break;
        o.activeCached_ = !belowInactive && above;
        o.activeCheckedAt_ = now;
        if (&o == topInactive) belowInactive = false;
    }
    return activeCached_;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The version must rise first, or syncActivation could read answers cached before the change.
    detail::hierarchyChanged();
    detail::syncActivation(*this);
}

Component* GameObject::addComponent(const ClassInfo& type) {
    if (!type.createObject) {
        Log::error("Cannot add a component of class '" + type.name + "': it cannot be created");
        return nullptr;
    }
    std::unique_ptr<Object> obj = type.createObject();
    auto* c = dynamic_cast<Component*>(obj.get());
    // An object has its one Transform from the constructor, so a second is refused. On this path
    // obj still owns the new object and deletes it.
    if (!c || dynamic_cast<Transform*>(c)) {
        Log::error("Cannot add '" + type.name + "' as a component");
        return nullptr;
    }
    obj.release();
    return &attach(std::unique_ptr<Component>(c));
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = detail::attachComponentQuietly(*this, std::move(c));
    detail::syncComponent(ref);
    return ref;
}

namespace {
bool matchesPath(GameObject& o, std::string_view path) {
    // "a/b/c": c's name is the last part and its parents match the rest, a being a root.
    const Transform* t = &o.transform();
    while (!path.empty()) {
        // Parts are taken from the right: for "a/b", b is compared with the object's own name and
        // a with its parent's. Running out of parents before parts is a mismatch.
        const size_t slash = path.rfind('/');
        const std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->name() != part) return false;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
        t = t->parent();
        if (path.empty() && slash != std::string_view::npos && t) return false;
    }
    return true;
}
}  // namespace

Ref<GameObject> GameObject::find(std::string_view name) {
    Ref<GameObject> found;
    const bool isPath = name.find('/') != std::string_view::npos;
    detail::forEachLiveObject([&](GameObject& o) {
        // Returning true moves on to the next object and false ends the search, so the first match
        // in scene order wins. No match leaves the Ref empty.
        if (o.isDestroyPending() || !o.activeInHierarchy()) return true;
        if (isPath ? matchesPath(o, name) : o.name() == name) {
            found.reset(&o);
            return false;
        }
        return true;
    });
    return found;
}

Ref<GameObject> GameObject::findWithTag(std::string_view tag) {
    Ref<GameObject> found;
    detail::forEachLiveObject([&](GameObject& o) {
        if (!o.isDestroyPending() && o.activeInHierarchy() && o.tag_ == tag) {
            found.reset(&o);
            return false;
        }
        return true;
    });
    return found;
}

std::vector<Ref<GameObject>> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<Ref<GameObject>> out;
    detail::forEachLiveObject([&](GameObject& o) {
        if (!o.isDestroyPending() && o.activeInHierarchy() && o.tag_ == tag) out.emplace_back(&o);
        return true;
    });
    return out;
}

void GameObject::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("tag", typeOf<std::string>(), &tag_);
    v.field("layer", typeOf<int>(), &layer_);
    v.field("isStatic", typeOf<bool>(), &isStatic);
}

void GameObject::registerMethods(ClassInfo& ci) {
    // Lets a data listener in an EventList switch the object by name; the object is asked for the
    // operation before its components.
    ci.methods.emplace("setActive", detail::bindMethod("setActive", &GameObject::setActive));
}

namespace detail {
void forEachLiveObject(const std::function<bool(GameObject&)>& fn) {
    OpenScenes* open = openScenes();
    if (!open) return;
    const auto& scenes = open->list();
    for (size_t si = 0; si < scenes.size(); ++si) {
        SceneData& scene = *scenes[si];
        if (!scene.running()) continue;
        // An index and a size read again at each step, not iterators, keep the loop valid when fn
        // adds objects and the vector reallocates. Null entries are the holes of objects that
        // left.
        for (size_t i = 0; i < scene.objects.size(); ++i)
            if (scene.objects[i] && !fn(*scene.objects[i])) return;
    }
}

void forEachRunningIndex(bool (*visit)(void* ctx, ComponentIndex&), void* ctx) {
    OpenScenes* open = openScenes();
    if (!open) return;
    const auto& scenes = open->list();
    for (size_t si = 0; si < scenes.size(); ++si) {
        SceneData& scene = *scenes[si];
        // Hands over the index as it is: skipping inactive or destroy-pending components is left
        // to the visitor, as in forEachComponentOfType.
        if (scene.running() && !visit(ctx, scene.components)) return;
    }
}
}  // namespace detail

}  // namespace engine
