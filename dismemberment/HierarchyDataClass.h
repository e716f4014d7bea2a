#pragma once
// The recorded state of one non-bone child of a character, put back by a character reset.

#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Quillmarsh::Rendvane {

struct HierarchyDataClass {
    // The child's own active flag.
    bool active = false;
    int32_t layer = 0;
    std::string tag;
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::Transform> originalParent;
    engine::Vector3 originalLocalPosition;
    engine::Quaternion originalLocalRotation;
};

}  // namespace Quillmarsh::Rendvane
