#include "engine/core/object.h"

#include <cassert>
#include <limits>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

namespace detail {
namespace {
struct SlotTable {
    // By slot: the generation of its current or next object, and what Refs read (LiveGenerations).
    // Slot 0 is never handed out.
    std::vector<uint32_t> generation = std::vector<uint32_t>(1, 1);
    std::vector<uint32_t> live = std::vector<uint32_t>(1, 0);
    std::vector<uint32_t> free;
    int nextId = 0;
};
// Never destroyed, so that objects released during static destruction still find their slot.
SlotTable& table() {
    static SlotTable* t = new SlotTable;
    return *t;
}
void publish(const SlotTable& t) {
    liveGenerations.data = t.live.data();
    liveGenerations.size = static_cast<uint32_t>(t.live.size());
}
}  // namespace
}  // namespace detail

Object::Object() {
    auto& t = detail::table();
    assert(t.nextId < std::numeric_limits<int>::max() && "instance ids exhausted");
    id_ = ++t.nextId;
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.generation.size());
        t.generation.push_back(1);
        t.live.push_back(0);
        detail::publish(t);
    }
    generation_ = t.generation[slot_];
    t.live[slot_] = generation_;
}

Object::~Object() {
    auto& t = detail::table();
    t.live[slot_] = 0;
    uint32_t& g = t.generation[slot_];
    if (++g == 0) g = 1;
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
    throw NullReferenceError(std::string("reference to a null or destroyed ") + type.name());
}

}  // namespace engine
