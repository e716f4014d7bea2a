#include "engine/core/object.h"

#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/detail/object_slots.h"
#include "engine/core/reflection.h"
#include "engine/core/type_name.h"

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
    // Ids are ints that must stay positive: the run refuses further objects rather than wrap.
    if (t.nextId == std::numeric_limits<int>::max())
        throw std::overflow_error("instance ids are exhausted: no further object can be created in this run");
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
    // A slot whose generations are used up is retired: a wrapped generation would revive old Refs.
    uint32_t& g = t.generation[slot_];
    if (g == std::numeric_limits<uint32_t>::max()) return;
    ++g;
    t.free.push_back(slot_);
}

namespace detail {
int exchangeNextInstanceIdForTesting(int next) { return std::exchange(table().nextId, next); }
void setNextSlotGenerationForTesting(uint32_t generation) {
    SlotTable& t = table();
    if (t.free.empty()) {
        t.generation.push_back(1);
        t.live.push_back(0);
        t.free.push_back(static_cast<uint32_t>(t.generation.size() - 1));
        publish(t);
    }
    t.generation[t.free.back()] = generation;
}
size_t slotCountForTesting() { return table().generation.size(); }
}  // namespace detail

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
