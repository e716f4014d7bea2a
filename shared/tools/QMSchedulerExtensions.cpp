/*
 * Forwards the control calls to QMScheduler and writes callbacks straight into the record that the
 * schedule's routine shares, so a new callback counts from the next step or control call that
 * reads it. The first step runs inside the scheduling call, so callbacks set on the returned
 * record miss that step.
 */
#include "shared/tools/QMSchedulerExtensions.h"

#include <cassert>

#include "shared/tools/QMScheduler.h"

namespace Quillmarsh::Shared::Tools {

void QMSchedulerExtensions::Pause(const std::shared_ptr<QMSchedulerDescr>& scheduler) { QMScheduler::Pause(scheduler); }
void QMSchedulerExtensions::Resume(const std::shared_ptr<QMSchedulerDescr>& scheduler) { QMScheduler::Resume(scheduler); }
void QMSchedulerExtensions::Stop(const std::shared_ptr<QMSchedulerDescr>& scheduler) { QMScheduler::Stop(scheduler); }

// An empty action turns the call off, since the routine tests the callback before each use. The
// assert vanishes under NDEBUG, so the caller must guarantee a record.
void QMSchedulerExtensions::OnUpdate(const std::shared_ptr<QMSchedulerDescr>& scheduler, std::function<void()> action) {
    assert(scheduler && "OnUpdate needs a record");
    scheduler->internalEvents.onUpdate = std::move(action);
}
// A record that has already completed, such as one from a delay of 0, no longer reaches this
// callback because its routine has ended.
void QMSchedulerExtensions::OnComplete(const std::shared_ptr<QMSchedulerDescr>& scheduler,
                                       std::function<void()> action) {
    assert(scheduler && "OnComplete needs a record");
    scheduler->internalEvents.onComplete = std::move(action);
}
void QMSchedulerExtensions::OnPause(const std::shared_ptr<QMSchedulerDescr>& scheduler, std::function<void()> action) {
    assert(scheduler && "OnPause needs a record");
    scheduler->internalEvents.onPause = std::move(action);
}
void QMSchedulerExtensions::OnResume(const std::shared_ptr<QMSchedulerDescr>& scheduler, std::function<void()> action) {
    assert(scheduler && "OnResume needs a record");
    scheduler->internalEvents.onResume = std::move(action);
}
void QMSchedulerExtensions::OnStop(const std::shared_ptr<QMSchedulerDescr>& scheduler, std::function<void()> action) {
    assert(scheduler && "OnStop needs a record");
    scheduler->internalEvents.onStop = std::move(action);
}

}  // namespace Quillmarsh::Shared::Tools
