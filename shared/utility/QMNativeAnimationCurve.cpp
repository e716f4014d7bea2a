/*
 * Bakes a curve into evenly spaced floats once, then answers lookups from that array alone.
 * Sampling spans the curve's own key times, while Evaluate takes a 0 to 1 fraction of that span
 * rather than the original time. The array has one owner: moves hand it over, and the destructor
 * frees whatever is still held.
 */
#include "shared/utility/QMNativeAnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quillmarsh::Shared::Utility::QMMathematics {

QMNativeAnimationCurve::QMNativeAnimationCurve(const engine::AnimationCurve& curve, int32_t samples)
    : nativeCurve(std::max(samples, 0), engine::Allocator::Persistent) {
    const auto& keys = curve.keys();
    const float t0 = keys.empty() ? 0.0f : keys.front().time;
    const float t1 = keys.empty() ? 0.0f : keys.back().time;
    // Dividing by samples - 1 puts the last sample on the last key: keys from 0 to 2 with 5
    // samples give a step of 0.5.
    const float step = samples > 1 ? (t1 - t0) / static_cast<float>(samples - 1) : 0.0f;
    for (int i = 0; i < nativeCurve.length(); ++i)
        nativeCurve[i] = keys.empty() ? 0.0f : curve.evaluate(t0 + step * static_cast<float>(i));
}

QMNativeAnimationCurve::QMNativeAnimationCurve(QMNativeAnimationCurve&& other) noexcept
    : nativeCurve(std::exchange(other.nativeCurve, {})) {}

QMNativeAnimationCurve& QMNativeAnimationCurve::operator=(QMNativeAnimationCurve&& other) noexcept {
    if (this != &other) {
        if (nativeCurve.isCreated()) nativeCurve.dispose();
        nativeCurve = std::exchange(other.nativeCurve, {});
    }
    return *this;
}

QMNativeAnimationCurve::~QMNativeAnimationCurve() {
    if (nativeCurve.isCreated()) nativeCurve.dispose();
}

float QMNativeAnimationCurve::Evaluate(float time) const {
    const int count = nativeCurve.length();
    if (count == 0) return 0.0f;
    // !(time >= 0) also catches NaN.
    const float t = !(time >= 0.0f) ? 0.0f : std::min(time, 1.0f);
    const int n = count - 1;
    const float x = t * static_cast<float>(n);
    const int i = static_cast<int>(std::floor(x));
    // At t = 1 there is no sample i + 1 to blend with. Otherwise, with 5 samples, time 0.6 gives x
    // = 2.4, which lies 0.4 of the way from sample 2 to sample 3.
    if (i >= n) return nativeCurve[n];
    const float a = nativeCurve[i];
    return a + (x - static_cast<float>(i)) * (nativeCurve[i + 1] - a);
}

void QMNativeAnimationCurve::Dispose() { nativeCurve.dispose(); }

}  // namespace Quillmarsh::Shared::Utility::QMMathematics
