/*
 * Keeps the two state flags; an override that skips its base call leaves its flag stale.
 */
#include "shared/tools/QMTriggerClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

// Leaves isPaused alone, so a pause set before the start lasts until ExecutionResume.
void QMTriggerClassBase::ExecutionStart(engine::ScriptBehaviour&, const Action&) { isExecuting = true; }
void QMTriggerClassBase::ExecutionStop(engine::ScriptBehaviour&, const Action&) { isExecuting = false; }
void QMTriggerClassBase::ExecutionPause(engine::ScriptBehaviour&, const Action&) { isPaused = true; }
void QMTriggerClassBase::ExecutionResume(engine::ScriptBehaviour&, const Action&) { isPaused = false; }

}  // namespace Quillmarsh::Shared::Tools::QMInspector
