/*
 * Fills a new tween record, attaches the writer that fits its start value and starts the coroutine
 * that steps it. SetupTween and SetupTweenShake set the fields, then pass the record to their
 * internal halves for the wiring. The routine may take its first step inside startRoutine, so
 * whatever that step reads must be set before the call. The returned record is the one the routine
 * works on, so later changes to it affect the running tween.
 */
#include "shared/tools/QMTweenSetup.h"

#include "engine/math/random.h"
#include "shared/tools/QMTweenSetValue.h"
#include "shared/tools/QMTweenUpdate.h"

namespace Quillmarsh::Shared::Tools {

using Value = QMTweenDescr::Value;

namespace {

// Subtracts start from end when both hold the same type, so 2 to 5 gives 3. With different types
// the result is empty, which makes the move writers return without writing.
Value difference(const Value& end, const Value& start) {
    return std::visit(
        [&](const auto& s) -> Value {
            using T = std::decay_t<decltype(s)>;
            // The empty alternative has no subtraction, so it must be sorted out at compile time.
            if constexpr (std::is_same_v<T, std::monostate>)
                return std::monostate{};
            else if (const T* e = std::get_if<T>(&end))
                return T(*e - s);
            else
                return std::monostate{};
        },
        start);
}

using Writer = void (*)(QMTweenDescr&);

// The writers of the kind of `value`: the move and the shake writer.
std::pair<Writer, Writer> writersOf(const Value& value) {
    // The case numbers are positions in the variant's list of alternatives; reordering that list
    // means reordering these cases.
    switch (value.index()) {
        case 1:
            return {&QMTweenSetValue::SetFloat, &QMTweenSetValue::SetFloatShake};
        case 2:
            return {&QMTweenSetValue::SetVector2, &QMTweenSetValue::SetVector2Shake};
        case 3:
            return {&QMTweenSetValue::SetVector3, &QMTweenSetValue::SetVector3Shake};
        case 4:
            return {&QMTweenSetValue::SetVector4, &QMTweenSetValue::SetVector4Shake};
        case 5:
            return {&QMTweenSetValue::SetColor, &QMTweenSetValue::SetColorShake};
        default:
            return {nullptr, nullptr};
    }
}

}  // namespace

std::shared_ptr<QMTweenDescr> QMTweenSetup::SetupTween(engine::ScriptBehaviour& host, Value startValue, Value endValue,
                                                       float duration, bool frameTween) {
    auto tween = std::make_shared<QMTweenDescr>();
    tween->isFrameTween = frameTween;
    tween->startValue = startValue;
    // Gives readers a sensible value before the first write.
    tween->currentValue = startValue;
    tween->endValue = std::move(endValue);
    tween->duration = duration;
    return SetupTweenInternal(host, std::move(tween));
}

std::shared_ptr<QMTweenDescr> QMTweenSetup::SetupTweenInternal(engine::ScriptBehaviour& host,
                                                               std::shared_ptr<QMTweenDescr> tween) {
    // Replaces an ease already set on the record, so another ease has to be chosen after this
    // call.
    tween->easeMethod = QMTweenEase::GetEaseMethod(QMTweenEase::Ease::Linear);
    tween->active = true;
    tween->changeValue = difference(tween->endValue, tween->startValue);
    if (Writer write = writersOf(tween->startValue).first) tween->SetValueAction += write;
    tween->routine = host.startRoutine(QMTweenUpdate::_TweenUpdate(tween));
    return tween;
}

std::shared_ptr<QMTweenDescr> QMTweenSetup::SetupTweenShake(engine::ScriptBehaviour& host, Value startValue,
                                                            float duration, engine::Vector2 fadeInOut, float amplitude,
                                                            float frequency, Value strength) {
    auto tween = std::make_shared<QMTweenDescr>();
    tween->startValue = std::move(startValue);
    tween->endValue = std::move(strength);
    // With duration 10 and fadeInOut (0.2, 0.7) the fade-in lasts 2, the fade-out 3 and the steady
    // part 5. Keep x no greater than y, or the steady part becomes negative.
    tween->fadeInDuration = fadeInOut.x * duration;
    tween->fadeOutDuration = (1 - fadeInOut.y) * duration;
    tween->amplitude = amplitude;
    // For a shake, duration means the steady phase alone, which is how _TweenUpdateShake reads it.
    tween->duration = duration - tween->fadeInDuration - tween->fadeOutDuration;
    tween->frequency = frequency;
    tween->noiseCoordinate = static_cast<float>(engine::Random::range(-100, 100));
    // A step that completes the shake does not recompute this factor, so the initial value counts
    // if the very first step is also the last.
    tween->NormalizedFadeTime = fadeInOut.x > 0 ? 0.0f : 1.0f;
    return SetupTweenShakeInternal(host, std::move(tween));
}

std::shared_ptr<QMTweenDescr> QMTweenSetup::SetupTweenShakeInternal(engine::ScriptBehaviour& host,
                                                                    std::shared_ptr<QMTweenDescr> tween) {
    // No ease or changeValue is set here, since the shake writers read neither.
    tween->active = true;
    if (Writer write = writersOf(tween->startValue).second) tween->SetValueAction += write;
    tween->routine = host.startRoutine(QMTweenUpdate::_TweenUpdateShake(tween));
    return tween;
}

}  // namespace Quillmarsh::Shared::Tools
