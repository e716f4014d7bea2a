#pragma once
// The easing curves of the tween engine: eased progress over a tween's time. The common forms of the
// classic easing equations; the Back and Elastic families take their constant from the tween's
// amplitude, and no ease treats the ends specially (so the Expo and Elastic eases do not reach
// exactly 0 and 1 there).

#include <cstdint>

#include "engine/animation/animation_curve.h"
#include "engine/core/reflection.h"

namespace Quillmarsh::Shared::Tools {

class QMTweenEase {
public:
    QMTweenEase() = delete;

    enum class Ease : int32_t {
        Linear,
        AnimationCurve,
        InSine,
        OutSine,
        InOutSine,
        InQuad,
        OutQuad,
        InOutQuad,
        InCubic,
        OutCubic,
        InOutCubic,
        InQuart,
        OutQuart,
        InOutQuart,
        InQuint,
        OutQuint,
        InOutQuint,
        InExpo,
        OutExpo,
        InOutExpo,
        InCirc,
        OutCirc,
        InOutCirc,
        InBack,
        OutBack,
        InOutBack,
        InElastic,
        OutElastic,
        InOutElastic,
        InBounce,
        OutBounce,
        InOutBounce,
    };

    // Eased progress (0 at the start, 1 at the end for most eases) of currentTime / duration.
    // `animationCurve` is read by the AnimationCurve ease only and may be null otherwise.
    using EaseMethod = float (*)(float currentTime, float duration, float amplitude,
                                 const engine::AnimationCurve* animationCurve);

    // The function of an ease; Linear for any value outside 1..31.
    static EaseMethod GetEaseMethod(Ease easeType);

private:
    static float EaseLinear(float t, float d, float a, const engine::AnimationCurve* c);
    // The curve traversed once over the tween: evaluated at progress times its last key's time. Without
    // a curve, or one without keys, the progress itself.
    static float EaseAnimationCurve(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInSine(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseOutSine(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInOutSine(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInQuad(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseOutQuad(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInOutQuad(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInCubic(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseOutCubic(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInOutCubic(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInQuart(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseOutQuart(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInOutQuart(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInQuint(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseOutQuint(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInOutQuint(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInExpo(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseOutExpo(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInOutExpo(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInCirc(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseOutCirc(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInOutCirc(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInBack(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseOutBack(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInOutBack(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInElastic(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseOutElastic(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInOutElastic(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInBounce(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseOutBounce(float t, float d, float a, const engine::AnimationCurve* c);
    static float EaseInOutBounce(float t, float d, float a, const engine::AnimationCurve* c);
    // The bounce shape shared by the three Bounce eases.
    static float EaseOutBounceOriginal(float x);
};

}  // namespace Quillmarsh::Shared::Tools

ENGINE_ENUM_NAMES(Quillmarsh::Shared::Tools::QMTweenEase::Ease, Linear, AnimationCurve, InSine, OutSine, InOutSine,
                  InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InQuint,
                  OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InBack, OutBack,
                  InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce, InOutBounce)
