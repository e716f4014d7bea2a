#pragma once
// A cap at the far end of a cut's chunk toward one child bone, for a cut-off part whose child was cut
// off at its joint before. Indexes are source indexes; triangles three per entry.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace Quillmarsh::Rendvane {

struct CutIndexChildClass {
    std::string childBoneName;
    // The ring.
    std::vector<int32_t> cutIndexes;
    std::vector<int32_t> sewIndexes;
    std::vector<int32_t> sewTriangles;
};

ENGINE_RECORD_FIELDS(CutIndexChildClass, childBoneName, cutIndexes, sewIndexes, sewTriangles)

}  // namespace Quillmarsh::Rendvane
