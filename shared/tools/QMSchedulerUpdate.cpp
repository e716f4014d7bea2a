/*
 * Drives one schedule as a coroutine that shares its record with the scheduler and the caller, so
 * pausing and stopping are flags read at the next step.
 */
#include "shared/tools/QMSchedulerUpdate.h"

#include "engine/runtime/runtime.h"

namespace Quillmarsh::Shared::Tools {

namespace {
engine::Wait waitOf(const QMSchedulerDescr& scheduler) {
    return scheduler.yieldInstruction ? *scheduler.yieldInstruction : engine::Wait::frame();
}
}  // namespace

// Taking the shared_ptr by value keeps it in the coroutine frame, so the reference s stays valid
// across every wait.
engine::Routine QMSchedulerUpdate::_SchedulerUpdate(std::shared_ptr<QMSchedulerDescr> scheduler) {
    QMSchedulerDescr& s = *scheduler;
    for (;;) {
        if (s.stopped) co_return;
        if (!s.active) {
            co_await waitOf(s);
            continue;
        }
        bool done;
        if (s.isFrameScheduler) {
            s.currentTime += 1.0f;
            // Strict because the first step runs inside the scheduling call: with duration 2 the
            // counts 1, 2, 3 complete at the third step.
            done = s.currentTime > s.duration;
        } else {
            s.currentTime += engine::Time::deltaTime();
            done = s.currentTime >= s.duration;
        }
        if (done) {
            s.currentTime = s.duration;
            s.completed = true;
        }
        if (s.active) s.active = !s.completed;
        if (s.internalEvents.onUpdate) s.internalEvents.onUpdate();
        // A Stop made by onUpdate in the completing step does not hold back onComplete, as stopped
        // is read only at the top of the loop.
        if (!s.completed) {
            co_await waitOf(s);
            continue;
        }
        if (s.internalEvents.onComplete) s.internalEvents.onComplete();
        co_return;
    }
}

}  // namespace Quillmarsh::Shared::Tools
