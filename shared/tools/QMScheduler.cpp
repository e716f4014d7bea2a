/*
 * Builds a shared descriptor for each delay or loop and starts a routine on the host that works
 * from it. The caller gets the same descriptor back and passes it to Pause, Resume or Stop, which
 * change its flags and run the matching callback. The callbacks therefore run inside the control
 * call, not in the routine.
 */
#include "shared/tools/QMScheduler.h"

#include <cassert>
#include <limits>

#include "shared/tools/QMSchedulerUpdate.h"

namespace Quillmarsh::Shared::Tools {

using Utility::QMEnums;

// The duration holds seconds or a number of frames, depending on isFrameScheduler; a delay of 5
// frames is stored as 5.0 with the flag set.
std::shared_ptr<QMSchedulerDescr> QMScheduler::SetupScheduler(QMEnums::UpdateMode updateMode, float duration,
                                                              bool isFrameScheduler) {
    auto scheduler = std::make_shared<QMSchedulerDescr>();
    scheduler->duration = duration;
    scheduler->active = true;
    scheduler->isFrameScheduler = isFrameScheduler;
    scheduler->yieldInstruction = QMEnums::GetYieldInstruction(updateMode);
    return scheduler;
}

void QMScheduler::Start(engine::ScriptBehaviour& host, const std::shared_ptr<QMSchedulerDescr>& scheduler) {
    scheduler->_routine = host.startRoutine(QMSchedulerUpdate::_SchedulerUpdate(scheduler));
}

std::shared_ptr<QMSchedulerDescr> QMScheduler::ScheduleTime(engine::ScriptBehaviour& host, float delayDuration,
                                                            std::function<void()> action) {
    assert(action && "ScheduleTime needs a callback");
    auto scheduler = SetupScheduler(QMEnums::UpdateMode::EveryFrame, delayDuration, false);
    // The callback is stored before Start, so the routine has it from its first step.
    scheduler->internalEvents.onComplete = std::move(action);
    Start(host, scheduler);
    return scheduler;
}

std::shared_ptr<QMSchedulerDescr> QMScheduler::ScheduleFrames(engine::ScriptBehaviour& host, int32_t delayFrames,
                                                              std::function<void()> action) {
    assert(action && "ScheduleFrames needs a callback");
    auto scheduler = SetupScheduler(QMEnums::UpdateMode::EveryFrame, static_cast<float>(delayFrames), true);
    scheduler->internalEvents.onComplete = std::move(action);
    Start(host, scheduler);
    return scheduler;
}

std::shared_ptr<QMSchedulerDescr> QMScheduler::UpdateLoop(engine::ScriptBehaviour& host, std::function<void()> action,
                                                          QMEnums::UpdateMode updateMode, float duration,
                                                          int32_t frames) {
    assert(action && "UpdateLoop needs a callback");
    std::shared_ptr<QMSchedulerDescr> scheduler;
    // A frame count wins over a duration: frames 30 with duration 2 gives a 30-frame loop. With
    // both 0 the duration is infinite, so the loop has no time limit of its own.
    if (frames != 0) scheduler = SetupScheduler(updateMode, static_cast<float>(frames), true);
    else if (duration != 0.0f) scheduler = SetupScheduler(updateMode, duration, false);
    else scheduler = SetupScheduler(updateMode, std::numeric_limits<float>::infinity(), false);
    scheduler->internalEvents.onUpdate = std::move(action);
    Start(host, scheduler);
    return scheduler;
}

void QMScheduler::Pause(const std::shared_ptr<QMSchedulerDescr>& scheduler) {
    if (!scheduler) return;
    scheduler->active = false;
    if (scheduler->internalEvents.onPause) scheduler->internalEvents.onPause();
}

void QMScheduler::Resume(const std::shared_ptr<QMSchedulerDescr>& scheduler) {
    if (!scheduler) return;
    // A completed scheduler is not made active again, yet its onResume callback still runs.
    if (!scheduler->completed) scheduler->active = true;
    if (scheduler->internalEvents.onResume) scheduler->internalEvents.onResume();
}

void QMScheduler::Stop(const std::shared_ptr<QMSchedulerDescr>& scheduler) {
    if (!scheduler) return;
    // Sets a flag on the descriptor and leaves the routine handle alone. Repeated calls run onStop
    // each time, as nothing here checks whether it was already stopped.
    scheduler->stopped = true;
    if (scheduler->internalEvents.onStop) scheduler->internalEvents.onStop();
}

}  // namespace Quillmarsh::Shared::Tools
