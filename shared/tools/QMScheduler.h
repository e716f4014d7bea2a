#pragma once
// Delayed and repeated calls without a component of their own: each schedule is a routine started on
// a host behaviour that the caller passes in, with a QMSchedulerDescr record that the caller may keep
// to pause, resume or stop it.
//
// The routine belongs to the host: destroying the host or its object, or deactivating the object,
// ends the schedule silently (no callback; the record stays active and not completed). So a delayed
// call scheduled on a pooled object's own behaviour is dropped when the object goes back to its pool.
// The host's object must be active (the engine refuses to start a routine on an inactive object).
//
// Timing: the first step runs inside the entry point. A time schedule counts the scaled delta time of
// every step, the calling frame's included, and completes once the sum reaches the delay (a delay of 0
// completes inside the call). A frame schedule of n >= 1 frames completes n frames after the call.
//
// Callbacks that capture the record should capture it weakly: the routine holds it while it runs.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/runtime/script_behaviour.h"
#include "shared/tools/QMSchedulerDescr.h"
#include "shared/utility/QMEnums.h"

namespace Quillmarsh::Shared::Tools {

class QMScheduler {
public:
    QMScheduler() = delete;

    // Calls `action` once, after `delayDuration` seconds of scaled time.
    static std::shared_ptr<QMSchedulerDescr> ScheduleTime(engine::ScriptBehaviour& host, float delayDuration,
                                                          std::function<void()> action);
    // Calls `action` once, `delayFrames` frames later (0: inside the call).
    static std::shared_ptr<QMSchedulerDescr> ScheduleFrames(engine::ScriptBehaviour& host, int32_t delayFrames,
                                                            std::function<void()> action);
    // Calls `action` at every step, the first (inside the call) and the completing one included:
    // `frames` != 0 steps `frames` + 1 times; otherwise `duration` != 0 steps until the summed delta
    // time reaches it; with both 0 the loop never ends. Steps come at the pace of `updateMode`.
    static std::shared_ptr<QMSchedulerDescr> UpdateLoop(engine::ScriptBehaviour& host, std::function<void()> action,
                                                        Utility::QMEnums::UpdateMode updateMode, float duration,
                                                        int32_t frames);

    // Null records are accepted and ignored. Pause clears `active` and calls onPause; Resume sets
    // `active` unless the record completed and calls onResume (also for a completed record); Stop sets
    // `stopped` (the routine ends at its next step) and calls onStop.
    static void Pause(const std::shared_ptr<QMSchedulerDescr>& scheduler);
    static void Resume(const std::shared_ptr<QMSchedulerDescr>& scheduler);
    static void Stop(const std::shared_ptr<QMSchedulerDescr>& scheduler);

private:
    static std::shared_ptr<QMSchedulerDescr> SetupScheduler(Utility::QMEnums::UpdateMode updateMode, float duration,
                                                            bool isFrameScheduler);
    static void Start(engine::ScriptBehaviour& host, const std::shared_ptr<QMSchedulerDescr>& scheduler);
};

}  // namespace Quillmarsh::Shared::Tools
