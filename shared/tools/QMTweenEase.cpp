/*
 * Turns an ease number into a plain function pointer, which the caller stores and calls with the
 * elapsed time and the duration. The ease functions keep no state: each divides t by d to get the
 * progress x and shapes it, so the same arguments give the same result and seconds or frames work
 * alike. The duration must not be zero, as the division has no guard. In the InOut eases the first
 * half runs for x below 0.5 and the second from 0.5 on.
 */
#include "shared/tools/QMTweenEase.h"

#include <cmath>
#include <numbers>

namespace Quillmarsh::Shared::Tools {

namespace {
using Curve = engine::AnimationCurve;

constexpr float kPi = std::numbers::pi_v<float>;

// Powers, roots and sines are taken in double precision and rounded to float.
float pow2(float e) { return static_cast<float>(std::pow(2.0, static_cast<double>(e))); }
float sine(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float cosine(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float root(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
// Repeated multiplication keeps the sign of a negative base, which the Back eases need:
// power(-0.5, 3) is -0.125.
float power(float x, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}
// The sine argument (k x - offset) c of the Elastic eases, formed in double precision.
float elasticArgument(float k, float x, double offset, float c) {
    return static_cast<float>((static_cast<double>(k) * x - offset) * static_cast<double>(c));
}
// The amplitude sets how fast the Elastic sine swings, not how high. An amplitude of 2 gives the
// classic constants 2 pi / 3 here and 2 pi / 4.5 in c5Of.
float c4Of(float a) { return static_cast<float>(static_cast<double>(a) * std::numbers::pi / 3.0); }
float c5Of(float a) { return static_cast<float>(static_cast<double>(a) * std::numbers::pi / 4.5); }
}  // namespace

// The ease functions are private, so callers outside the class get them through this switch.
QMTweenEase::EaseMethod QMTweenEase::GetEaseMethod(Ease easeType) {
    switch (easeType) {
        case Ease::AnimationCurve:
            return &EaseAnimationCurve;
        case Ease::InSine:
            return &EaseInSine;
        case Ease::OutSine:
            return &EaseOutSine;
        case Ease::InOutSine:
            return &EaseInOutSine;
        case Ease::InQuad:
            return &EaseInQuad;
        case Ease::OutQuad:
            return &EaseOutQuad;
        case Ease::InOutQuad:
            return &EaseInOutQuad;
        case Ease::InCubic:
            return &EaseInCubic;
        case Ease::OutCubic:
            return &EaseOutCubic;
        case Ease::InOutCubic:
            return &EaseInOutCubic;
        case Ease::InQuart:
            return &EaseInQuart;
        case Ease::OutQuart:
            return &EaseOutQuart;
        case Ease::InOutQuart:
            return &EaseInOutQuart;
        case Ease::InQuint:
            return &EaseInQuint;
        case Ease::OutQuint:
            return &EaseOutQuint;
        case Ease::InOutQuint:
            return &EaseInOutQuint;
        case Ease::InExpo:
            return &EaseInExpo;
        case Ease::OutExpo:
            return &EaseOutExpo;
        case Ease::InOutExpo:
            return &EaseInOutExpo;
        case Ease::InCirc:
            return &EaseInCirc;
        case Ease::OutCirc:
            return &EaseOutCirc;
        case Ease::InOutCirc:
            return &EaseInOutCirc;
        case Ease::InBack:
            return &EaseInBack;
        case Ease::OutBack:
            return &EaseOutBack;
        case Ease::InOutBack:
            return &EaseInOutBack;
        case Ease::InElastic:
            return &EaseInElastic;
        case Ease::OutElastic:
            return &EaseOutElastic;
        case Ease::InOutElastic:
            return &EaseInOutElastic;
        case Ease::InBounce:
            return &EaseInBounce;
        case Ease::OutBounce:
            return &EaseOutBounce;
        case Ease::InOutBounce:
            return &EaseInOutBounce;
        // Linear has no case of its own and lands here. The result is therefore never null, and an
        // enum value added without a case runs linear with no error.
        default:
            return &EaseLinear;
    }
}

float QMTweenEase::EaseLinear(float t, float d, float, const Curve*) { return t / d; }

float QMTweenEase::EaseAnimationCurve(float t, float d, float, const Curve* c) {
    const float x = t / d;
    // The check also protects keys().back() below, which is undefined without keys.
    if (!c || c->length() == 0) return x;
    // Scaling by the last key's time lets a curve of any length fit the tween: with a last key at
    // time 2, progress 0.25 reads the curve at 0.5.
    return c->evaluate(x * c->keys().back().time);
}

// A quarter of a cosine wave, slow at first: progress 0.5 gives 1 - cos(pi / 4), about 0.293.
float QMTweenEase::EaseInSine(float t, float d, float, const Curve*) { return 1 - cosine(t / d * kPi / 2); }
float QMTweenEase::EaseOutSine(float t, float d, float, const Curve*) { return sine(t / d * kPi / 2); }
float QMTweenEase::EaseInOutSine(float t, float d, float, const Curve*) { return -(cosine(kPi * (t / d)) - 1) / 2; }

float QMTweenEase::EaseInQuad(float t, float d, float, const Curve*) { return power(t / d, 2); }
// The Out form is the In form mirrored, 1 - In(1 - x): progress 0.25 gives 1 - 0.75 * 0.75 =
// 0.4375. Cubic, Quart and Quint follow the same pattern.
float QMTweenEase::EaseOutQuad(float t, float d, float, const Curve*) { return 1 - power(1 - t / d, 2); }
float QMTweenEase::EaseInOutQuad(float t, float d, float, const Curve*) {
    const float x = t / d;
    // The factor 2 makes the halves meet: at x = 0.5 both formulas give 0.5. For a power n it has
    // to be 2 to the n - 1, hence 4, 8 and 16 in the Cubic, Quart and Quint versions.
    return x < 0.5f ? 2 * power(x, 2) : 1 - power(2 - 2 * x, 2) / 2;
}

float QMTweenEase::EaseInCubic(float t, float d, float, const Curve*) { return power(t / d, 3); }
float QMTweenEase::EaseOutCubic(float t, float d, float, const Curve*) { return 1 - power(1 - t / d, 3); }
float QMTweenEase::EaseInOutCubic(float t, float d, float, const Curve*) {
    const float x = t / d;
    return x < 0.5f ? 4 * power(x, 3) : 1 - power(2 - 2 * x, 3) / 2;
}

float QMTweenEase::EaseInQuart(float t, float d, float, const Curve*) { return power(t / d, 4); }
float QMTweenEase::EaseOutQuart(float t, float d, float, const Curve*) { return 1 - power(1 - t / d, 4); }
float QMTweenEase::EaseInOutQuart(float t, float d, float, const Curve*) {
    const float x = t / d;
    return x < 0.5f ? 8 * power(x, 4) : 1 - power(2 - 2 * x, 4) / 2;
}

float QMTweenEase::EaseInQuint(float t, float d, float, const Curve*) { return power(t / d, 5); }
float QMTweenEase::EaseOutQuint(float t, float d, float, const Curve*) { return 1 - power(1 - t / d, 5); }
float QMTweenEase::EaseInOutQuint(float t, float d, float, const Curve*) {
    const float x = t / d;
    return x < 0.5f ? 16 * power(x, 5) : 1 - power(2 - 2 * x, 5) / 2;
}

// Starts at 2 to the -10, about 0.001, and ends at 1. EaseOutExpo is the mirror: it starts at 0
// and ends at about 0.999.
float QMTweenEase::EaseInExpo(float t, float d, float, const Curve*) { return pow2(10 * (t / d) - 10); }
float QMTweenEase::EaseOutExpo(float t, float d, float, const Curve*) { return 1 - pow2(-10 * (t / d)); }
float QMTweenEase::EaseInOutExpo(float t, float d, float, const Curve*) {
    const float x = t / d;
    return x < 0.5f ? pow2(20 * x - 10) / 2 : (2 - pow2(10 - 20 * x)) / 2;
}

// A quarter circle: progress 0.6 gives 1 - 0.8 = 0.2. Progress must not exceed 1, or the root gets
// a negative argument and the result is NaN.
float QMTweenEase::EaseInCirc(float t, float d, float, const Curve*) { return 1 - root(1 - power(t / d, 2)); }
float QMTweenEase::EaseOutCirc(float t, float d, float, const Curve*) { return root(1 - power(t / d - 1, 2)); }
float QMTweenEase::EaseInOutCirc(float t, float d, float, const Curve*) {
    const float x = t / d;
    return x < 0.5f ? (1 - root(1 - power(2 * x, 2))) / 2 : (root(1 - power(2 - 2 * x, 2)) + 1) / 2;
}

float QMTweenEase::EaseInBack(float t, float d, float a, const Curve*) {
    const float x = t / d;
    return (a + 1) * power(x, 3) - a * power(x, 2);
}
float QMTweenEase::EaseOutBack(float t, float d, float a, const Curve*) {
    const float x = t / d;
    return 1 + (a + 1) * power(x - 1, 3) + a * power(x - 1, 2);
}
float QMTweenEase::EaseInOutBack(float t, float d, float a, const Curve*) {
    const float x = t / d;
    // Each half is drawn at half height, which would halve the overshoot too. The larger constant
    // makes up for it: 1.70158 becomes about 2.595, and the dip stays near -0.1.
    const float c2 = a * 1.525f;
    return x < 0.5f ? power(2 * x, 2) * ((c2 + 1) * 2 * x - c2) / 2
                    : (power(2 * x - 2, 2) * ((c2 + 1) * (2 * x - 2) + c2) + 2) / 2;
}

float QMTweenEase::EaseInElastic(float t, float d, float a, const Curve*) {
    const float x = t / d;
    return -pow2(10 * x - 10) * sine(elasticArgument(10, x, 10.75, c4Of(a)));
}
float QMTweenEase::EaseOutElastic(float t, float d, float a, const Curve*) {
    const float x = t / d;
    return pow2(-10 * x) * sine(elasticArgument(10, x, 0.75, c4Of(a))) + 1;
}
float QMTweenEase::EaseInOutElastic(float t, float d, float a, const Curve*) {
    const float x = t / d;
    // At x = 0.5 this is sin(-a * pi / 4). With amplitude 2 it is -1 and both halves give 0.5
    // there; with amplitude 1 they give about 0.354 and 0.646, a jump in the middle.
    const float s = sine(elasticArgument(20, x, 11.125, c5Of(a)));
    return x < 0.5f ? -(pow2(20 * x - 10) * s) / 2 : pow2(10 - 20 * x) * s / 2 + 1;
}

// Four arcs of the same parabola, each meeting the next at 1. Their low points are 0 at the start,
// then 0.75, 0.9375 and 0.984375. The tests must stay in ascending order, since each relies on the
// earlier ones having failed.
float QMTweenEase::EaseOutBounceOriginal(float x) {
    constexpr float n = 7.5625f, dd = 2.75f;
    if (x < 1 / dd) return n * x * x;
    if (x < 2 / dd) return n * power(x - 1.5f / dd, 2) + 0.75f;
    if (x < 2.5f / dd) return n * power(x - 2.25f / dd, 2) + 0.9375f;
    return n * power(x - 2.625f / dd, 2) + 0.984375f;
}
float QMTweenEase::EaseInBounce(float t, float d, float, const Curve*) { return 1 - EaseOutBounceOriginal(1 - t / d); }
float QMTweenEase::EaseOutBounce(float t, float d, float, const Curve*) { return EaseOutBounceOriginal(t / d); }
float QMTweenEase::EaseInOutBounce(float t, float d, float, const Curve*) {
    const float x = t / d;
    // Each half is a full bounce at half size, mirrored in the first. Progress 0.25 gives (1 -
    // 0.765625) / 2, about 0.117.
    return x < 0.5f ? (1 - EaseOutBounceOriginal(1 - 2 * x)) / 2 : (1 + EaseOutBounceOriginal(2 * x - 1)) / 2;
}

}  // namespace Quillmarsh::Shared::Tools
