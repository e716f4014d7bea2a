/*
 * Forwards the host's start, stop, pause and resume to the one delay held in scheduler, which
 * derived modules fill at pre-start.
 */
#include "shared/tools/QMDelayClassBase.h"

#include "shared/tools/QMScheduler.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMDelayClassBase::ExecutionPreStart(engine::ScriptBehaviour&, QMIHeader&, const Action&) {}
// Once the host starts, a delay still pending must not fire the callback again.
void QMDelayClassBase::ExecutionStart(engine::ScriptBehaviour&, QMIHeader&) { QMScheduler::Stop(scheduler); }
void QMDelayClassBase::ExecutionStop(engine::ScriptBehaviour&, QMIHeader&) { QMScheduler::Stop(scheduler); }
void QMDelayClassBase::ExecutionPause(engine::ScriptBehaviour&, QMIHeader&) { QMScheduler::Pause(scheduler); }
void QMDelayClassBase::ExecutionResume(engine::ScriptBehaviour&, QMIHeader&) { QMScheduler::Resume(scheduler); }

}  // namespace Quillmarsh::Shared::Tools::QMInspector
