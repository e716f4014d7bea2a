/*
 * Builds engine curves whose values swing either side of 0, for use as tween shapes. The two
 * constants are fixed key tables, while the public builder forwards to one private function that
 * works out the peaks first and turns them into evenly timed keys last.
 */
#include "shared/tools/QMTweenAnimationCurvesUtility.h"

#include <algorithm>
#include <vector>

namespace Quillmarsh::Shared::Tools {

using engine::AnimationCurve;
using engine::Keyframe;

const AnimationCurve QMTweenAnimationCurvesUtility::punch{
    Keyframe(0, 0),
    Keyframe(0.112586f, 0.9976035f),
    Keyframe(0.3120486f, -0.1720615f),
    Keyframe(0.4316337f, 0.07030682f),
    Keyframe(0.5524869f, -0.03141804f),
    Keyframe(0.6549395f, 0.003909959f),
    Keyframe(0.770987f, -0.009817753f),
    Keyframe(0.8838775f, 0.001939224f),
    Keyframe(1, 0),
};

const AnimationCurve QMTweenAnimationCurvesUtility::shake{Keyframe(0, 0), Keyframe(0.25f, 1), Keyframe(0.75f, -1),
                                                          Keyframe(1, 0)};

AnimationCurve QMTweenAnimationCurvesUtility::CreateShakeCurve(float maxPositive, float maxNegative, int32_t frequency,
                                                               float multiplier, bool flip) {
    return CreateShakeCurveInternal(maxPositive, maxNegative, frequency, multiplier, flip);
}

// For peaks 1 and -1, frequency 4 and multiplier 0.5, the values are 0, 1, -0.5, 0.25, 0 at times
// 0, 0.25, 0.5, 0.75, 1. With flip they become 0, 0.25, -0.5, 1, 0, so the swing grows instead of
// decaying.
AnimationCurve QMTweenAnimationCurvesUtility::CreateShakeCurveInternal(float maxPositive, float maxNegative,
                                                                       int32_t frequency, float multiplier, bool flip) {
    // A frequency of 1 or less gives two zero keys, a flat curve, and keeps the division by n
    // below valid.
    const int n = frequency > 1 ? frequency : 1;
    std::vector<float> values(static_cast<size_t>(n) + 1, 0.0f);
    for (int i = 1; i < n; ++i) {
        float peak = i % 2 == 1 ? std::min(maxPositive, 1.0f) : std::max(maxNegative, -1.0f);
        for (int k = 1; k < i; ++k) peak *= multiplier;
        values[static_cast<size_t>(i)] = peak;
    }
    if (flip) std::reverse(values.begin(), values.end());
    std::vector<Keyframe> keys;
    for (int i = 0; i <= n; ++i)
        keys.emplace_back(1.0f / static_cast<float>(n) * static_cast<float>(i), values[static_cast<size_t>(i)]);
    return AnimationCurve(std::move(keys));
}

}  // namespace Quillmarsh::Shared::Tools
