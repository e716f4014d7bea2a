/*
 * Schedules the host's execute callback after a random wait.
 */
#include "shared/tools/QMDelayRandomSeconds.h"

#include "engine/math/random.h"
#include "shared/tools/QMScheduler.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMDelayRandomSeconds::ExecutionPreStart(engine::ScriptBehaviour& mono, QMIHeader&, const Action& ExecuteAction) {
    QMScheduler::Stop(scheduler);
    // Drawn afresh at each pre-start; the default range gives a wait between 0 and 1 second.
    scheduler = QMScheduler::ScheduleTime(mono, engine::Random::range(delayRandomSeconds.x, delayRandomSeconds.y),
                                          ExecuteAction);
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
