#pragma once
// Tween settings that a component lets the editor configure: the ease, its curve and amplitude, and
// the arguments of the shake-curve builder (QMTweenAnimationCurvesUtility::CreateShakeCurve). Copied
// by value when its holder is copied.

#include <cstdint>

#include "engine/animation/animation_curve.h"
#include "engine/core/reflection.h"
#include "shared/tools/QMTweenEase.h"
#include "shared/utility/QMIDuplicable.h"

namespace Quillmarsh::Shared::Tools {

struct QMTweenSharedClass : Utility::QMIDuplicable {
    QMTweenEase::Ease ease = QMTweenEase::Ease::AnimationCurve;
    engine::AnimationCurve animationCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
    float amplitude = 1.70158f;
    int32_t shakeFrequency = 6;
    float maxPositive = 1;
    float maxNegative = -1;
    float multiplier = 0.5f;
    bool flip = false;
};

ENGINE_RECORD_FIELDS(QMTweenSharedClass, ease, animationCurve, amplitude, shakeFrequency, maxPositive, maxNegative,
                     multiplier, flip)

}  // namespace Quillmarsh::Shared::Tools
