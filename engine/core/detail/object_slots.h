#pragma once
// Engine-internal test hooks for the object slot table (object.cpp): they move its counters to their
// limits, so that running out of instance ids and of a slot's generations can be tested quickly.

#include <cstddef>
#include <cstdint>

namespace engine::detail {

// Sets the last instance id handed out; returns the one it replaces.
int exchangeNextInstanceIdForTesting(int next);
// Sets the generation of the slot the next object will take.
void setNextSlotGenerationForTesting(uint32_t generation);
// Slots ever handed out or retired, plus the unused slot 0.
size_t slotCountForTesting();

}  // namespace engine::detail
