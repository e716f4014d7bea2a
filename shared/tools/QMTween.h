#pragma once
// A small tween engine. A tween animates one value (a float, a two-, three- or four-component vector,
// or a colour) on a routine of a host behaviour, and keeps its state in the returned record; the
// engine writes nothing into the scene: read currentValue in the update callback and apply it.
//
// - A move goes from a start to an end value over seconds (scaled time) or frames, shaped by an ease
//   (linear unless set on the record; see QMTweenExtensions). MoveFrames over n frames writes n + 1
//   values: after 1, 2, ..., n frames and once more at n in its completing step.
// - A shake jitters about a start value with 2D Perlin noise, scaled by the amplitude and a strength
//   per component, fading in and out over its duration.
//
// The first step runs inside the call, with the linear ease and no callbacks: an ease or callbacks
// set on the returned record take effect from the second step on. The routine belongs to the host:
// destroying the host or its object, or deactivating the object, ends the tween without a callback.
// Callbacks that capture the record should capture it weakly: the routine holds it while it runs.

#include <cstdint>
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"
#include "shared/tools/QMTweenDescr.h"

namespace Quillmarsh::Shared::Tools {

class QMTween {
public:
    QMTween() = delete;

    static std::shared_ptr<QMTweenDescr> Move(engine::ScriptBehaviour& host, float startValue, float endValue,
                                              float duration);
    static std::shared_ptr<QMTweenDescr> Move(engine::ScriptBehaviour& host, engine::Vector2 startValue,
                                              engine::Vector2 endValue, float duration);
    static std::shared_ptr<QMTweenDescr> Move(engine::ScriptBehaviour& host, engine::Vector3 startValue,
                                              engine::Vector3 endValue, float duration);
    static std::shared_ptr<QMTweenDescr> Move(engine::ScriptBehaviour& host, engine::Vector4 startValue,
                                              engine::Vector4 endValue, float duration);
    static std::shared_ptr<QMTweenDescr> Move(engine::ScriptBehaviour& host, engine::Color startValue,
                                              engine::Color endValue, float duration);

    static std::shared_ptr<QMTweenDescr> MoveFrames(engine::ScriptBehaviour& host, float startValue, float endValue,
                                                    int32_t frames);
    static std::shared_ptr<QMTweenDescr> MoveFrames(engine::ScriptBehaviour& host, engine::Vector2 startValue,
                                                    engine::Vector2 endValue, int32_t frames);
    static std::shared_ptr<QMTweenDescr> MoveFrames(engine::ScriptBehaviour& host, engine::Vector3 startValue,
                                                    engine::Vector3 endValue, int32_t frames);
    static std::shared_ptr<QMTweenDescr> MoveFrames(engine::ScriptBehaviour& host, engine::Vector4 startValue,
                                                    engine::Vector4 endValue, int32_t frames);
    static std::shared_ptr<QMTweenDescr> MoveFrames(engine::ScriptBehaviour& host, engine::Color startValue,
                                                    engine::Color endValue, int32_t frames);

    // `duration` seconds in all: fading in over fadeInOut.x of it, steady, and fading out over the
    // part after fadeInOut.y. A colour shake keeps its start alpha.
    static std::shared_ptr<QMTweenDescr> Shake(engine::ScriptBehaviour& host, float startValue, float duration,
                                               engine::Vector2 fadeInOut, float amplitude, float frequency,
                                               float strength);
    static std::shared_ptr<QMTweenDescr> Shake(engine::ScriptBehaviour& host, engine::Vector2 startValue,
                                               float duration, engine::Vector2 fadeInOut, float amplitude,
                                               float frequency, engine::Vector2 strength);
    static std::shared_ptr<QMTweenDescr> Shake(engine::ScriptBehaviour& host, engine::Vector3 startValue,
                                               float duration, engine::Vector2 fadeInOut, float amplitude,
                                               float frequency, engine::Vector3 strength);
    static std::shared_ptr<QMTweenDescr> Shake(engine::ScriptBehaviour& host, engine::Vector4 startValue,
                                               float duration, engine::Vector2 fadeInOut, float amplitude,
                                               float frequency, engine::Vector4 strength);
    static std::shared_ptr<QMTweenDescr> Shake(engine::ScriptBehaviour& host, engine::Color startValue, float duration,
                                               engine::Vector2 fadeInOut, float amplitude, float frequency,
                                               engine::Color strength);
};

}  // namespace Quillmarsh::Shared::Tools
