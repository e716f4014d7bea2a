#pragma once
// One cut applied to the remaining body. The component's log of them runs parallel to the caps of its
// remaining body's selection: entry i made cap i.

#include <cstdint>

#include "engine/core/transform.h"

namespace Quillmarsh::Rendvane {

struct UsedBonesClass {
    engine::Ref<engine::Transform> usedBone;
    int32_t usedCutIndex = 0;
};

}  // namespace Quillmarsh::Rendvane
