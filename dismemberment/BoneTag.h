#pragma once
// The body part that a bone, a tagged child or a created part stands for. `All` is a bone's default;
// effect entries read it as "any bone".

#include <cstdint>

#include "engine/core/reflection.h"

namespace Quillmarsh::Rendvane {

enum class BoneTag : int32_t { All = 0, Head = 1, Arm = 2, Leg = 3, Torso = 4, Child = 5, Other = 6 };

}  // namespace Quillmarsh::Rendvane

ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::BoneTag, All, Head, Arm, Leg, Torso, Child, Other)
