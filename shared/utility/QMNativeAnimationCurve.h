#pragma once
// An animation curve sampled into a flat native array, evaluated in constant time without the curve:
// one clamp, one multiplication, one floor and one linear interpolation.

#include <cstdint>

#include "engine/animation/animation_curve.h"
#include "engine/jobs/native_array.h"

namespace Quillmarsh::Shared::Utility::QMMathematics {

class QMNativeAnimationCurve {
public:
    // The curve's samples, evenly spaced from its first key's time to its last's; a persistent
    // allocation owned by this value.
    engine::NativeArray<float> nativeCurve;

    // Samples `curve` `samples` times (at least 2 for a useful curve). One sample holds the value at
    // the first key; fewer hold none. A curve without keys samples as 0.
    QMNativeAnimationCurve(const engine::AnimationCurve& curve, int32_t samples);
    // Owning: not copyable (a copy would share the samples and dispose them twice); a moved-from
    // value holds none.
    QMNativeAnimationCurve(const QMNativeAnimationCurve&) = delete;
    QMNativeAnimationCurve& operator=(const QMNativeAnimationCurve&) = delete;
    QMNativeAnimationCurve(QMNativeAnimationCurve&& other) noexcept;
    QMNativeAnimationCurve& operator=(QMNativeAnimationCurve&& other) noexcept;
    // Releases the samples when Dispose was not called.
    ~QMNativeAnimationCurve();

    // The sampled value at `time` in [0, 1] (clamped; NaN reads as 0), linearly interpolated between
    // neighbouring samples. 0 without samples (also after Dispose).
    float Evaluate(float time) const;

    // Releases the samples. Dispose once; a second call is reported by the native-collection checks.
    void Dispose();
};

}  // namespace Quillmarsh::Shared::Utility::QMMathematics
