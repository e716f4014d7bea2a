/*
 * Runs a per-frame check as a routine on a host and remembers host and handle, so that a second
 * Start is ignored until Stop or the routine's end.
 */
#include "shared/tools/QMPollingRoutine.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMPollingRoutine::Start(engine::ScriptBehaviour& host, const bool& paused, std::function<bool()> condition,
                             std::function<void()> callback) {
    if (Running()) return;
    host_.reset(&host);
    handle_ = host.startRoutine(Poll(paused, std::move(condition), std::move(callback)));
}

void QMPollingRoutine::Stop() {
    if (Running()) host_->stopRoutine(handle_);
    host_.reset();
    handle_ = {};
}

engine::Routine QMPollingRoutine::Poll(const bool& paused, std::function<bool()> condition,
                                       std::function<void()> callback) {
    for (;;) {
        // The pause flag comes first, so a paused pass never calls the condition, which must not
        // be empty.
        if (!paused && condition() && callback) callback();
        co_await engine::Wait::frame();
    }
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
