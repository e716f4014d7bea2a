/*
 * Offers each kind of tween for float, the three vector types and Color, and forwards every call
 * to QMTweenSetup, where the overload is chosen by the value type. Move and MoveFrames share
 * SetupTween and differ in its last flag, while Shake goes to SetupTweenShake. Supporting another
 * value type means adding an overload to each of the three groups here, along with setup functions
 * that accept it.
 */
#include "shared/tools/QMTween.h"

#include "shared/tools/QMTweenSetup.h"

namespace Quillmarsh::Shared::Tools {

using Descr = std::shared_ptr<QMTweenDescr>;

// The false flag marks the duration as not being a frame count. Zero and negative durations are
// passed on unchanged.
Descr QMTween::Move(engine::ScriptBehaviour& host, float startValue, float endValue, float duration) {
    return QMTweenSetup::SetupTween(host, startValue, endValue, duration, false);
}
Descr QMTween::Move(engine::ScriptBehaviour& host, engine::Vector2 startValue, engine::Vector2 endValue,
                    float duration) {
    return QMTweenSetup::SetupTween(host, startValue, endValue, duration, false);
}
Descr QMTween::Move(engine::ScriptBehaviour& host, engine::Vector3 startValue, engine::Vector3 endValue,
                    float duration) {
    return QMTweenSetup::SetupTween(host, startValue, endValue, duration, false);
}
Descr QMTween::Move(engine::ScriptBehaviour& host, engine::Vector4 startValue, engine::Vector4 endValue,
                    float duration) {
    return QMTweenSetup::SetupTween(host, startValue, endValue, duration, false);
}
Descr QMTween::Move(engine::ScriptBehaviour& host, engine::Color startValue, engine::Color endValue, float duration) {
    return QMTweenSetup::SetupTween(host, startValue, endValue, duration, false);
}
// The frame count travels in the float parameter that carries Move's duration, and the true flag
// tells the two apart: 30 frames become 30.0f. Counts up to 16777216 convert exactly; larger ones
// may be rounded.
Descr QMTween::MoveFrames(engine::ScriptBehaviour& host, float startValue, float endValue, int32_t frames) {
    return QMTweenSetup::SetupTween(host, startValue, endValue, static_cast<float>(frames), true);
}
Descr QMTween::MoveFrames(engine::ScriptBehaviour& host, engine::Vector2 startValue, engine::Vector2 endValue,
                          int32_t frames) {
    return QMTweenSetup::SetupTween(host, startValue, endValue, static_cast<float>(frames), true);
}
Descr QMTween::MoveFrames(engine::ScriptBehaviour& host, engine::Vector3 startValue, engine::Vector3 endValue,
                          int32_t frames) {
    return QMTweenSetup::SetupTween(host, startValue, endValue, static_cast<float>(frames), true);
}
Descr QMTween::MoveFrames(engine::ScriptBehaviour& host, engine::Vector4 startValue, engine::Vector4 endValue,
                          int32_t frames) {
    return QMTweenSetup::SetupTween(host, startValue, endValue, static_cast<float>(frames), true);
}
Descr QMTween::MoveFrames(engine::ScriptBehaviour& host, engine::Color startValue, engine::Color endValue,
                          int32_t frames) {
    return QMTweenSetup::SetupTween(host, startValue, endValue, static_cast<float>(frames), true);
}
// A shake takes no end value. fadeInOut holds two fractions of the duration: with 0.1 and 0.75 and
// a duration of 2, the fade-in ends at 0.2 and the fade-out starts at 1.5.
Descr QMTween::Shake(engine::ScriptBehaviour& host, float startValue, float duration, engine::Vector2 fadeInOut,
                     float amplitude, float frequency, float strength) {
    return QMTweenSetup::SetupTweenShake(host, startValue, duration, fadeInOut, amplitude, frequency, strength);
}
// strength has the type of startValue, so it can differ per component, while amplitude and
// frequency are single floats for the whole value. Those two are neighbours of the same type, so
// swapping them still compiles; keep the order when editing.
Descr QMTween::Shake(engine::ScriptBehaviour& host, engine::Vector2 startValue, float duration,
                     engine::Vector2 fadeInOut, float amplitude, float frequency, engine::Vector2 strength) {
    return QMTweenSetup::SetupTweenShake(host, startValue, duration, fadeInOut, amplitude, frequency, strength);
}
Descr QMTween::Shake(engine::ScriptBehaviour& host, engine::Vector3 startValue, float duration,
                     engine::Vector2 fadeInOut, float amplitude, float frequency, engine::Vector3 strength) {
    return QMTweenSetup::SetupTweenShake(host, startValue, duration, fadeInOut, amplitude, frequency, strength);
}
Descr QMTween::Shake(engine::ScriptBehaviour& host, engine::Vector4 startValue, float duration,
                     engine::Vector2 fadeInOut, float amplitude, float frequency, engine::Vector4 strength) {
    return QMTweenSetup::SetupTweenShake(host, startValue, duration, fadeInOut, amplitude, frequency, strength);
}
// As in the other Shake overloads no frame flag is passed, so a duration meant as a frame count
// cannot be marked as one here.
Descr QMTween::Shake(engine::ScriptBehaviour& host, engine::Color startValue, float duration, engine::Vector2 fadeInOut,
                     float amplitude, float frequency, engine::Color strength) {
    return QMTweenSetup::SetupTweenShake(host, startValue, duration, fadeInOut, amplitude, frequency, strength);
}

}  // namespace Quillmarsh::Shared::Tools
