#pragma once
// The weights of one texture layer of a terrain snapshot, flattened row-major.

#include <cstdint>
#include <vector>

#include "engine/core/reflection.h"

namespace Quillmarsh::Shared::Tools {

struct SerializableTextures {
    std::vector<float> flatArray;
    // The layer index when saved; restoring goes by the entry's position instead.
    int32_t layer = 0;
};

ENGINE_RECORD_FIELDS(SerializableTextures, flatArray, layer)

}  // namespace Quillmarsh::Shared::Tools
