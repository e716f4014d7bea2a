/*
 * Polls for the release of buttonName from execution start to execution stop, with the host's stop
 * callback as the action.
 */
#include "shared/tools/QMStopGetButtonUp.h"

#include "engine/input/input.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMStopGetButtonUp::ExecutionStart(engine::ScriptBehaviour& baseComponent, const Action& action) {
    QMStopClassBase::ExecutionStart(baseComponent, action);
    // Because this is captured rather than the name, a changed buttonName applies from the next
    // poll.
    checkButtonRoutine.Start(
        baseComponent, isPaused, [this] { return engine::Input::getButtonUp(buttonName); }, action);
}

void QMStopGetButtonUp::ExecutionStop(engine::ScriptBehaviour& baseComponent, const Action& action) {
    QMStopClassBase::ExecutionStop(baseComponent, action);
    checkButtonRoutine.Stop();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
