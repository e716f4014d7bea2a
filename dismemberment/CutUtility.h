#pragma once
// The planner of a cut (its operations beyond the nearest-bone search are built with the cut
// pipeline).

#include <cstdint>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace Quillmarsh::Rendvane {

class CutUtility {
public:
    CutUtility() = delete;

    // The index of the transform nearest to `position` by squared world distance; the first of equals
    // wins, destroyed entries are passed over, and an empty list yields 0.
    static int32_t FindNearestTransformIndex(const std::vector<engine::Ref<engine::Transform>>& transforms,
                                             engine::Vector3 position);
};

}  // namespace Quillmarsh::Rendvane
