#pragma once
// Shake curves for tweens: a builder of decaying back-and-forth curves and two ready-made ones. Every
// key has flat tangents.

#include <cstdint>

#include "engine/animation/animation_curve.h"

namespace Quillmarsh::Shared::Tools {

class QMTweenAnimationCurvesUtility {
public:
    QMTweenAnimationCurvesUtility() = delete;

    // A punch: a quick rise to about 1 that rings out back to 0 over time 0 to 1.
    static const engine::AnimationCurve punch;
    // (0, 0), (0.25, 1), (0.75, -1), (1, 0).
    static const engine::AnimationCurve shake;

    // n + 1 keys evenly spaced over time 0 to 1, n = frequency (at least 1): 0 at both ends, and in
    // between peaks alternating between min(maxPositive, 1) (odd keys) and max(maxNegative, -1) (even
    // keys), key i >= 2 scaled by multiplier (i - 1) times. With flip the values run in reverse order
    // (the times stay).
    static engine::AnimationCurve CreateShakeCurve(float maxPositive, float maxNegative, int32_t frequency,
                                                   float multiplier, bool flip);

private:
    static engine::AnimationCurve CreateShakeCurveInternal(float maxPositive, float maxNegative, int32_t frequency,
                                                           float multiplier, bool flip);
};

}  // namespace Quillmarsh::Shared::Tools
