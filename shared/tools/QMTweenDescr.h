#pragma once
// The state of one tween of QMTween: its values, how far it has run, whether it runs, and the
// callbacks it calls. The tween's routine and whoever keeps the record share it.

#include <functional>
#include <optional>
#include <variant>

#include "engine/animation/animation_curve.h"
#include "engine/core/events.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/runtime/routine.h"
#include "shared/tools/QMTweenEase.h"

namespace Quillmarsh::Shared::Tools {

class QMTweenDescr {
public:
    // A value of one of the five kinds a tween animates, or none.
    using Value = std::variant<std::monostate, float, engine::Vector2, engine::Vector3, engine::Vector4, engine::Color>;

    // The callbacks of a tween; each may be empty, and setting one replaces the previous.
    class InternalEvents {
    public:
        std::function<void()> onUpdate;    // after every advancing step, once the value is written
        std::function<void()> onComplete;  // once, at the end
        std::function<void()> onPause;
        std::function<void()> onResume;
        std::function<void()> onStop;
    };

    InternalEvents internalEvents;
    // Move: seconds or frames until the end. Shake: seconds of the steady phase between the fades.
    float duration = 0;
    // A move counted in frames.
    bool isFrameTween = false;
    // Move: the ease parameter. Shake: the noise amplitude.
    float amplitude = 1.70158f;
    // The curve of the AnimationCurve ease; none by default.
    std::optional<engine::AnimationCurve> animationCurve;
    // Elapsed seconds or frames.
    float currentTime = 0;
    bool completed = false;
    // The routine ends at its next step without writing or calling back.
    bool stopped = false;
    // Steps advance only while true; set when the tween starts.
    bool active = false;
    // Move: start and end. Shake: the centre and the strength per component.
    Value startValue, endValue;
    // Move only: endValue - startValue, component by component.
    Value changeValue;
    // Computed by the last step; a move starts at its start value.
    Value currentValue;
    // The routine of this tween; stored, not read by the engine.
    engine::RoutineHandle routine;
    // Shake: the position along the noise, the fades (seconds), noise units per second at full
    // strength, and the current fade factor from 0 to 1.
    float noiseCoordinate = 0;
    float fadeInDuration = 0;
    float fadeOutDuration = 0;
    float frequency = 0;
    float NormalizedFadeTime = 0;
    // Move: the easing function.
    QMTweenEase::EaseMethod easeMethod = nullptr;

    // Writes currentValue for the current state, through the tween's value writer (nothing before a
    // set-up or after a Reset).
    void SetValue();
    // Empties the record for reuse: no writer, no callbacks, the values, curve, ease and routine
    // cleared, duration, times and the noise position 0, the default amplitude, and neither active,
    // completed nor stopped. The kind of tween, the fades, the frequency and the fade factor stay.
    void Reset();

private:
    friend class QMTweenSetup;
    friend class QMTweenUpdate;
    // The whole shake: fade-in, steady phase and fade-out.
    float TotalDuration() const { return fadeInDuration + duration + fadeOutDuration; }
    // The value writer of the tween's kind.
    engine::Event<QMTweenDescr&> SetValueAction;
};

}  // namespace Quillmarsh::Shared::Tools
