#pragma once
// Building tween records and starting their routines (for QMTween).

#include <memory>

#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"
#include "shared/tools/QMTweenDescr.h"

namespace Quillmarsh::Shared::Tools {

class QMTween;

class QMTweenSetup {
public:
    QMTweenSetup() = delete;

private:
    friend class QMTween;

    // A move from startValue to endValue (values of one kind) over `duration` seconds, or frames with
    // frameTween, with the linear ease.
    static std::shared_ptr<QMTweenDescr> SetupTween(engine::ScriptBehaviour& host, QMTweenDescr::Value startValue,
                                                    QMTweenDescr::Value endValue, float duration, bool frameTween);
    // Adds the kind's move writer, starts the routine (its first step runs now) and keeps its handle.
    static std::shared_ptr<QMTweenDescr> SetupTweenInternal(engine::ScriptBehaviour& host,
                                                            std::shared_ptr<QMTweenDescr> tween);

    // A shake about startValue for `duration` seconds in all: fading in over fadeInOut.x of it and out
    // over the part after fadeInOut.y, starting at a random noise position from -100 to 99.
    static std::shared_ptr<QMTweenDescr> SetupTweenShake(engine::ScriptBehaviour& host, QMTweenDescr::Value startValue,
                                                         float duration, engine::Vector2 fadeInOut, float amplitude,
                                                         float frequency, QMTweenDescr::Value strength);
    // Adds the kind's shake writer and starts the routine.
    static std::shared_ptr<QMTweenDescr> SetupTweenShakeInternal(engine::ScriptBehaviour& host,
                                                                 std::shared_ptr<QMTweenDescr> tween);
};

}  // namespace Quillmarsh::Shared::Tools
