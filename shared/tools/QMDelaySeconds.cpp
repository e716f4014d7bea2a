/*
 * Schedules the host's execute callback after a fixed time.
 */
#include "shared/tools/QMDelaySeconds.h"

#include "shared/tools/QMScheduler.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMDelaySeconds::ExecutionPreStart(engine::ScriptBehaviour& mono, QMIHeader&, const Action& ExecuteAction) {
    // Cancel first, since the assignment below replaces the old handle.
    QMScheduler::Stop(scheduler);
    scheduler = QMScheduler::ScheduleTime(mono, delaySeconds, ExecuteAction);
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
