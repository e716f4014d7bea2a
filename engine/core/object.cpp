#include "engine/core/object.h"

#include <cassert>
#include <limits>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/type_name.h"

namespace engine {

namespace detail {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never handed out
    std::vector<uint32_t> free;
    int nextId = 0;
};
// Never destroyed, so that objects released during static destruction still find their slot.
SlotTable& table() {
    static SlotTable* t = new SlotTable;
    return *t;
}
}  // namespace

uint32_t slotGeneration(uint32_t slot) {
    const auto& s = table().slots;
    return slot < s.size() && s[slot].object ? s[slot].generation : 0;
}
}  // namespace detail

Object::Object() {
    auto& t = detail::table();
    assert(t.nextId < std::numeric_limits<int>::max() && "instance ids exhausted");
    id_ = ++t.nextId;
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[slot_].object = this;
    generation_ = t.slots[slot_].generation;
}

Object::~Object() {
    auto& t = detail::table();
    auto& s = t.slots[slot_];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(slot_);
}

const ClassInfo& Object::staticClass() {
    static const ClassInfo info = [] {
        ClassInfo ci;
        ci.name = "Object";
        return ci;
    }();
    return info;
}

void throwNullReference(const std::type_info& type) {
    throw NullReferenceError("reference to a null or destroyed " + readableTypeName(type.name()));
}

}  // namespace engine
