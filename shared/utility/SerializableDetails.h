#pragma once
// The densities of one detail layer of a terrain snapshot, flattened row-major.

#include <cstdint>
#include <vector>

#include "engine/core/reflection.h"

namespace Quillmarsh::Shared::Tools {

struct SerializableDetails {
    std::vector<int32_t> flatArray;
    // The detail layer index when saved; restoring goes by the entry's position instead.
    int32_t layer = 0;
};

ENGINE_RECORD_FIELDS(SerializableDetails, flatArray, layer)

}  // namespace Quillmarsh::Shared::Tools
