#pragma once
// One cap of a chunk: one open boundary of the chunk mesh. Indexes are chunk indexes.

#include <cstdint>
#include <vector>

#include "engine/core/reflection.h"

namespace Quillmarsh::Rendvane {

struct ExplosionIndexClass {
    // The ring.
    std::vector<int32_t> cutIndexes;
    // Chunk vertices moved to the ring's centre.
    std::vector<int32_t> sewIndexes;
};

ENGINE_RECORD_FIELDS(ExplosionIndexClass, cutIndexes, sewIndexes)

}  // namespace Quillmarsh::Rendvane
