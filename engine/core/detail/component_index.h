#pragma once
// Engine-internal: the components of one scene by dynamic type, so that a scene-wide search by type
// visits only the components of the types it asks for. Each type's list is kept in scene order
// (objects in the scene's order, then the order on each object); a component added out of that order
// (to an older object) marks its list for sorting before the next search.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/detail/indexed_list.h"

namespace engine::detail {

// Dynamic types of components, numbered from 0 in the order they first entered a scene.
uint32_t componentTypeCount();
const ClassInfo& componentTypeClass(uint32_t typeId);

// The ids of the types whose class is `cls` or derives from it, brought up to date on each call.
class TypesOfClass {
public:
    explicit TypesOfClass(const ClassInfo& cls) : cls_(cls) {}
    const std::vector<uint32_t>& ids();

private:
    const ClassInfo& cls_;
    std::vector<uint32_t> ids_;
    uint32_t checked_ = 0;
};

class ComponentIndex {
public:
    ComponentIndex();
    ~ComponentIndex();
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    void add(Component& c);
    void remove(Component& c);

    // Calls fn(Component&) for the components of the given types in scene order until fn returns
    // false; false when it did. fn must not add or remove components.
    template <class Fn>
    bool visit(const std::vector<uint32_t>& types, Fn&& fn) {
        IndexedList<Component>* only = nullptr;
        int lists = 0;
        for (uint32_t t : types)
            if (t < lists_.size() && !lists_[t]->items.empty()) {
                only = &ordered(t);
                ++lists;
            }
        if (lists == 0) return true;
        if (lists == 1) return only->visit(fn);
        for (Component* c : merged(types))
            if (!fn(*c)) return false;
        return true;
    }

    // True when the scene's order puts a before b.
    static bool before(const Component& a, const Component& b);
    // The number of c's dynamic type (see componentTypeCount).
    static uint32_t typeOf(Component& c) { return c.typeId_ != UINT32_MAX ? c.typeId_ : numberType(c); }

private:
    struct TypeList {
        IndexedList<Component> items;
        bool sorted = true;
    };
    static uint32_t numberType(Component& c);
    IndexedList<Component>& ordered(uint32_t type);
    std::vector<Component*> merged(const std::vector<uint32_t>& types);
    std::vector<std::unique_ptr<TypeList>> lists_;  // by type id
};

}  // namespace engine::detail
