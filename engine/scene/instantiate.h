#pragma once
// Instantiation: cloning an object with its whole hierarchy. Every reflected field is copied, and
// every reference inside the clone that pointed into the original's hierarchy is remapped to the
// matching cloned object or component; references to anything outside stay as they were. The clone
// is named after the original with " (Clone)" appended, goes into the active scene (or its parent's
// scene) and wakes at once when it is active.
//
// A null original logs an error and gives a null result.

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// Same world placement as the original, at the root of the active scene.
Ref<GameObject> instantiate(const Ref<GameObject>& original);
// At a world position and rotation, optionally under a parent.
Ref<GameObject> instantiate(const Ref<GameObject>& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
// Under a parent; by default the original's local placement is kept relative to the new parent.
Ref<GameObject> instantiate(const Ref<GameObject>& original, Transform* parent, bool instantiateInWorldSpace = false);

// Clones the object a component sits on and returns the clone's matching component.
template <class T>
    requires(std::is_base_of_v<Component, T>)
Ref<T> instantiate(const Ref<T>& original);
template <class T>
    requires(std::is_base_of_v<Component, T>)
Ref<T> instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <class T>
    requires(std::is_base_of_v<Component, T>)
Ref<T> instantiate(const Ref<T>& original, Transform* parent, bool instantiateInWorldSpace = false);

namespace detail {
// The component of `clone` at the same place as `component` in `original`.
Component* matchingComponent(GameObject& original, GameObject& clone, const Component& component);
}

template <class T>
    requires(std::is_base_of_v<Component, T>)
Ref<T> instantiate(const Ref<T>& original) {
    if (!original) return Ref<T>(dynamic_cast<T*>(instantiate(Ref<GameObject>()).get()));
    Ref<GameObject> c = instantiate(Ref<GameObject>(&original->gameObject()));
    return c ? Ref<T>(dynamic_cast<T*>(detail::matchingComponent(original->gameObject(), *c, *original))) : Ref<T>();
}
template <class T>
    requires(std::is_base_of_v<Component, T>)
Ref<T> instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original) return Ref<T>(dynamic_cast<T*>(instantiate(Ref<GameObject>()).get()));
    Ref<GameObject> c = instantiate(Ref<GameObject>(&original->gameObject()), position, rotation, parent);
    return c ? Ref<T>(dynamic_cast<T*>(detail::matchingComponent(original->gameObject(), *c, *original))) : Ref<T>();
}
template <class T>
    requires(std::is_base_of_v<Component, T>)
Ref<T> instantiate(const Ref<T>& original, Transform* parent, bool instantiateInWorldSpace) {
    if (!original) return Ref<T>(dynamic_cast<T*>(instantiate(Ref<GameObject>()).get()));
    Ref<GameObject> c = instantiate(Ref<GameObject>(&original->gameObject()), parent, instantiateInWorldSpace);
    return c ? Ref<T>(dynamic_cast<T*>(detail::matchingComponent(original->gameObject(), *c, *original))) : Ref<T>();
}

}  // namespace engine
