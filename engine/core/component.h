#pragma once
// Components: the parts a scene object is made of. A component belongs to exactly one GameObject for
// its whole life; the object owns it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/detail/indexed_list.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {

class GameObject;
class Transform;
struct LifecycleAccess;
namespace detail {
class ComponentIndex;
}

class Component : public Object {
    ENGINE_CLASS(Component, Object)
public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // A component shares its object's name and tag.
    const std::string& name() const override;
    void setName(std::string name) override;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    // Lookups relative to this component's object; see GameObject for their rules.
    template <class T> Ref<T> getComponent() const;
    template <class T> std::vector<Ref<T>> getComponents() const;
    template <class T> Ref<T> getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<Ref<T>> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> Ref<T> getComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<Ref<T>> getComponentsInParent(bool includeInactive = false) const;

    // Components without an enable switch are always enabled.
    virtual bool isEnabledSelf() const { return true; }
    // Enabled and on an object that is active in a running scene.
    bool isActiveAndEnabled() const { return lifecycleEnabled_; }
    bool hasAwoken() const { return awoken_; }

protected:
    Component() = default;
    GameObject* ownerOrNull() const { return owner_; }
    // Engine-side lifecycle, called by the object model. Scripts override the ScriptBehaviour forms.
    virtual void engineAwake() {}
    virtual void engineEnable() {}
    virtual void engineDisable() {}
    virtual void engineDestroy() {}
    // Stops what the component runs on its own (a script's routines) as its object leaves the running
    // scenes or the component is destroyed.
    virtual void engineHalt() {}
    // After a clone's fields were copied from `source` and its references remapped.
    virtual void onCloned(const Component& /*source*/) {}
    // After fields were loaded from data.
    virtual void onLoaded() {}

private:
    friend class GameObject;
    friend struct LifecycleAccess;
    friend struct CloneAccess;
    friend struct LoaderAccess;
    friend struct CloneAttach;
    friend class detail::ComponentIndex;
    GameObject* owner_ = nullptr;  // non-owning: the owner outlives its components
    bool awoken_ = false;
    bool lifecycleEnabled_ = false;
    uint32_t order_ = 0;  // place among the components its object has had, for scene-wide searches
    uint32_t typeId_ = UINT32_MAX;  // dynamic type, numbered when the component first meets a scene
    detail::ListHook typeHook_;     // place in its scene's list of components of its type
};

// A component with an enable switch.
class Behaviour : public Component {
    ENGINE_CLASS(Behaviour, Component)
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isEnabledSelf() const override { return enabled_; }

    void visitFields(FieldVisitor& v) override {
        Super::visitFields(v);
        v.field("enabled", typeOf<bool>(), &enabled_);
    }

private:
    bool enabled_ = true;
};

}  // namespace engine
