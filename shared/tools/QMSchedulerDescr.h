#pragma once
// The state of one schedule of QMScheduler: how far it has counted, whether it runs, and the
// callbacks it calls. The schedule's routine and whoever keeps the record share it.

#include <functional>

#include "engine/runtime/routine.h"

namespace Quillmarsh::Shared::Tools {

class QMSchedulerDescr {
public:
    // The callbacks of a schedule; each may be empty, and setting one replaces the previous.
    class InternalEvents {
    public:
        std::function<void()> onUpdate;    // after every advancing step
        std::function<void()> onComplete;  // once, when the duration is reached
        std::function<void()> onPause;
        std::function<void()> onResume;
        std::function<void()> onStop;
    };

    QMSchedulerDescr() = default;

    // The routine started for this schedule; stored, not read by the scheduler.
    engine::RoutineHandle _routine;
    // True: currentTime and duration count steps (frames); false: seconds of scaled time.
    bool isFrameScheduler = false;
    float currentTime = 0.0f;
    // Steps advance only while true; set when the schedule starts, cleared on completion and by Pause.
    bool active = false;
    // The routine ends at its next step without completing.
    bool stopped = false;
    // Seconds or steps until completion; positive infinity for an endless loop.
    float duration = 0.0f;
    bool completed = false;
    // What the routine waits for between two steps: a shared wait object of QMEnums, null for the
    // next frame.
    const engine::Wait* yieldInstruction = nullptr;
    InternalEvents internalEvents;
};

}  // namespace Quillmarsh::Shared::Tools
