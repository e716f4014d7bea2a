/*
 * Hands out process-wide ids for dynamic component types and uses them as positions in each
 * index's table of lists. add() appends and merely notes an item that arrives out of order;
 * ordered() sorts when a search next needs that list. TypesOfClass turns a class into the ids to
 * search, and merged() joins several lists into one scene-ordered sequence.
 */
#include "engine/core/detail/component_index.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/game_object.h"

namespace engine::detail {

namespace {
struct TypeTable {
    std::unordered_map<std::type_index, uint32_t> ids;
    std::vector<const ClassInfo*> classes;
};
// Never destroyed, like the object slots: components released during static destruction still
// find their type.
TypeTable& types() {
    static TypeTable* t = new TypeTable;
    return *t;
}

uint32_t typeIdOf(const Component& c) {
    TypeTable& t = types();
    // The next id is the current size of classes, so ids index that vector directly; each
    // insertion must be matched by the push below.
    const auto [it, added] = t.ids.try_emplace(std::type_index(typeid(c)), static_cast<uint32_t>(t.classes.size()));
    if (added) t.classes.push_back(&c.classInfo());
    return it->second;
}
}  // namespace

uint32_t componentTypeCount() { return static_cast<uint32_t>(types().classes.size()); }
const ClassInfo& componentTypeClass(uint32_t typeId) { return *types().classes[typeId]; }

const std::vector<uint32_t>& TypesOfClass::ids() {
    // Resumes where the last call stopped, so a type is tested once per TypesOfClass.
    for (const uint32_t n = componentTypeCount(); checked_ < n; ++checked_)
        if (componentTypeClass(checked_).isA(cls_)) ids_.push_back(checked_);
    return ids_;
}

ComponentIndex::ComponentIndex() = default;
ComponentIndex::~ComponentIndex() {
    for (auto& l : lists_) l->items.clear();
}

bool ComponentIndex::before(const Component& a, const Component& b) {
    const uint32_t sa = a.owner_->sceneSlot_, sb = b.owner_->sceneSlot_;
    return sa != sb ? sa < sb : a.order_ < b.order_;
}

uint32_t ComponentIndex::numberType(Component& c) {
    c.typeId_ = typeIdOf(c);
    return c.typeId_;
}

namespace {
uint64_t gComponentsIndexed = 0;
}  // namespace

uint64_t componentsIndexed() { return gComponentsIndexed; }

void ComponentIndex::add(Component& c) {
    ++gComponentsIndexed;
    typeOf(c);
    while (lists_.size() <= c.typeId_) lists_.push_back(std::make_unique<TypeList>());
    TypeList& l = *lists_[c.typeId_];
    // Comparing with the last item is enough while the list is sorted: after orders 1 and 4 on one
    // object, adding 2 clears the flag.
    if (const Component* last = l.items.back(); last && before(c, *last)) l.sorted = false;
    l.items.add(c, c.typeHook_);
}

void ComponentIndex::remove(Component& c) {
    // A component that was never numbered still holds UINT32_MAX and fails this bound check.
    if (c.typeId_ < lists_.size()) lists_[c.typeId_]->items.remove(c.typeHook_);
}

IndexedList<Component>& ComponentIndex::ordered(uint32_t type) {
    TypeList& l = *lists_[type];
    if (!l.sorted) {
        l.items.sort(&ComponentIndex::before);
        l.sorted = true;
    }
    return l.items;
}

std::vector<Component*> ComponentIndex::merged(const std::vector<uint32_t>& types) {
    std::vector<Component*> out;
    for (uint32_t t : types)
        if (t < lists_.size())
            ordered(t).visit([&](Component& c) {
                out.push_back(&c);
                return true;
            });
    // Each list is ordered only within its own type, so the joined result needs a sort of its own.
    std::sort(out.begin(), out.end(), [](const Component* a, const Component* b) { return before(*a, *b); });
    return out;
}

}  // namespace engine::detail
