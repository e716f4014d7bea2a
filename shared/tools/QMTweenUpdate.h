#pragma once
// The routines that drive tweens: one step per frame.

#include <memory>

#include "engine/runtime/routine.h"
#include "shared/tools/QMTweenDescr.h"

namespace Quillmarsh::Shared::Tools {

class QMTweenUpdate {
public:
    QMTweenUpdate() = delete;

private:
    friend class QMTweenSetup;

    // A move. Each step: end when stopped; wait while not active; otherwise advance (a time tween by
    // the frame's scaled delta time until currentTime >= duration, a frame tween by 1 until
    // currentTime > duration; on completion currentTime = duration), write the value, call onUpdate,
    // and on completion call onComplete and end.
    static engine::Routine _TweenUpdate(std::shared_ptr<QMTweenDescr> tween);
    // A shake. Each step as a move, the time advancing until the whole shake has passed, with the fade
    // factor rising over the fade-in, 1 in the steady phase and falling over the fade-out (the
    // completing step keeps the previous factor), and the noise position moving by delta time *
    // frequency * fade factor.
    static engine::Routine _TweenUpdateShake(std::shared_ptr<QMTweenDescr> tween);
    // The end of an advancing step: clears `active` on completion, writes the value, calls onUpdate
    // and, on completion, onComplete. True when the tween completed.
    static bool FinishStep(QMTweenDescr& tween);
};

}  // namespace Quillmarsh::Shared::Tools
