/*
 * Computes a tween record's currentValue from the rest of its state. The public writers only
 * choose the type: the plain ones go through move(), which scales the stored change by an eased
 * fraction, while the shake ones take their inputs from shakeInputs() and offset the start by
 * noise samples. Two fields change meaning between the groups. A shake reads endValue as its
 * strength and multiplies by amplitude, whereas a move reads endValue as its destination and hands
 * amplitude to the ease.
 */
#include "shared/tools/QMTweenSetValue.h"

#include "engine/math/mathf.h"

namespace Quillmarsh::Shared::Tools {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

template <class T>
void move(QMTweenDescr& tween) {
    const T* start = std::get_if<T>(&tween.startValue);
    const T* change = std::get_if<T>(&tween.changeValue);
    const T* end = std::get_if<T>(&tween.endValue);
    // changeValue is tested too because it is empty when start and end were of different types;
    // currentValue then keeps what it had.
    if (!start || !change || !end) return;
    // The eases divide by the duration.
    if (tween.duration == 0) {
        tween.currentValue = *end;
        return;
    }
    const QMTweenEase::EaseMethod ease =
        tween.easeMethod ? tween.easeMethod : QMTweenEase::GetEaseMethod(QMTweenEase::Ease::Linear);
    // The ease receives a null curve when the record has none.
    const float e = ease(tween.currentTime, tween.duration, tween.amplitude,
                         tween.animationCurve ? &*tween.animationCurve : nullptr);
    // With start 10, change 20 and e 0.25 this writes 15. The fraction is not clamped, so an ease
    // that returns more than 1 overshoots the end.
    tween.currentValue = T(*start + *change * e);
}

// The noise samples of the components: x at (c, 0), y at (0, c), z and w at (c, c).
struct Noise {
    float x, y, z;
    explicit Noise(float c)
        : x(engine::mathf::perlinNoise(c, 0)),
          y(engine::mathf::perlinNoise(0, c)),
          z(engine::mathf::perlinNoise(c, c)) {}
};

// Fills the three outputs and returns false when either value is not a T; the pointers may then be
// null, so a caller must return before using them.
template <class T>
bool shakeInputs(const QMTweenDescr& tween, const T*& start, const T*& strength, float& k) {
    start = std::get_if<T>(&tween.startValue);
    strength = std::get_if<T>(&tween.endValue);
    // Amplitude 2 at a fade factor of 0.5 gives 1, so fading shrinks the whole offset.
    k = tween.amplitude * tween.NormalizedFadeTime;
    return start && strength;
}

}  // namespace

void QMTweenSetValue::SetFloat(QMTweenDescr& tween) { move<float>(tween); }
void QMTweenSetValue::SetVector2(QMTweenDescr& tween) { move<Vector2>(tween); }
void QMTweenSetValue::SetVector3(QMTweenDescr& tween) { move<Vector3>(tween); }
void QMTweenSetValue::SetVector4(QMTweenDescr& tween) { move<Vector4>(tween); }
void QMTweenSetValue::SetColor(QMTweenDescr& tween) { move<Color>(tween); }

void QMTweenSetValue::SetFloatShake(QMTweenDescr& tween) {
    const float *start, *strength;
    float k;
    if (!shakeInputs(tween, start, strength, k)) return;
    const Noise n(tween.noiseCoordinate);
    // Subtracting 0.5 lets the offset go either way: a sample of 0.75 with k 2 and strength 4 adds
    // 2, and a sample of 0.5 adds nothing.
    tween.currentValue = *start + (n.x - 0.5f) * k * *strength;
}

void QMTweenSetValue::SetVector2Shake(QMTweenDescr& tween) {
    const Vector2 *start, *strength;
    float k;
    if (!shakeInputs(tween, start, strength, k)) return;
    const Noise n(tween.noiseCoordinate);
    tween.currentValue = Vector2(start->x + (n.x - 0.5f) * k * strength->x, start->y + (n.y - 0.5f) * k * strength->y);
}

void QMTweenSetValue::SetVector3Shake(QMTweenDescr& tween) {
    const Vector3 *start, *strength;
    float k;
    if (!shakeInputs(tween, start, strength, k)) return;
    const Noise n(tween.noiseCoordinate);
    tween.currentValue = Vector3(start->x + (n.x - 0.5f) * k * strength->x, start->y + (n.y - 0.5f) * k * strength->y,
                                 start->z + (n.z - 0.5f) * k * strength->z);
}

void QMTweenSetValue::SetVector4Shake(QMTweenDescr& tween) {
    const Vector4 *start, *strength;
    float k;
    if (!shakeInputs(tween, start, strength, k)) return;
    const Noise n(tween.noiseCoordinate);
    tween.currentValue = Vector4(start->x + (n.x - 0.5f) * k * strength->x, start->y + (n.y - 0.5f) * k * strength->y,
                                 start->z + (n.z - 0.5f) * k * strength->z, start->w + (n.z - 0.5f) * k * strength->w);
}

void QMTweenSetValue::SetColorShake(QMTweenDescr& tween) {
    const Color *start, *strength;
    float k;
    if (!shakeInputs(tween, start, strength, k)) return;
    const Noise n(tween.noiseCoordinate);
    // The strength's alpha has no effect.
    tween.currentValue = Color(start->r + (n.x - 0.5f) * k * strength->r, start->g + (n.y - 0.5f) * k * strength->g,
                               start->b + (n.z - 0.5f) * k * strength->b, start->a);
}

}  // namespace Quillmarsh::Shared::Tools
