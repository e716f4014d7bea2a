#pragma once
// The routine that drives one schedule of QMScheduler.

#include <memory>

#include "engine/runtime/routine.h"
#include "shared/tools/QMSchedulerDescr.h"

namespace Quillmarsh::Shared::Tools {

class QMScheduler;

class QMSchedulerUpdate {
public:
    QMSchedulerUpdate() = delete;

private:
    friend class QMScheduler;

    // The routine of a record. Each step: end when stopped; wait while not active; otherwise advance
    // (a time schedule by the step's scaled delta time until currentTime >= duration, a frame
    // schedule by 1 until currentTime > duration), call onUpdate, and on completion clamp currentTime
    // to duration, clear active, call onComplete and end.
    static engine::Routine _SchedulerUpdate(std::shared_ptr<QMSchedulerDescr> scheduler);
};

}  // namespace Quillmarsh::Shared::Tools
