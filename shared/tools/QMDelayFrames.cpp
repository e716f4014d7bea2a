/*
 * Schedules the host's execute callback a number of frames ahead.
 */
#include "shared/tools/QMDelayFrames.h"

#include "shared/tools/QMScheduler.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMDelayFrames::ExecutionPreStart(engine::ScriptBehaviour& mono, QMIHeader&, const Action& ExecuteAction) {
    // Cancel first, since the assignment below replaces the old handle.
    QMScheduler::Stop(scheduler);
    scheduler = QMScheduler::ScheduleFrames(mono, delayFrames, ExecuteAction);
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
