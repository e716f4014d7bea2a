/*
 * Starts polling with the host's stop callback when execution starts and ends it when execution
 * stops.
 */
#include "shared/tools/QMStopGetButtonDown.h"

#include "engine/input/input.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMStopGetButtonDown::ExecutionStart(engine::ScriptBehaviour& baseComponent, const Action& action) {
    QMStopClassBase::ExecutionStart(baseComponent, action);
    // The lambda captures this and reads buttonName at each poll, so the module must outlive the
    // polling.
    checkButtonRoutine.Start(
        baseComponent, isPaused, [this] { return engine::Input::getButtonDown(buttonName); }, action);
}

void QMStopGetButtonDown::ExecutionStop(engine::ScriptBehaviour& baseComponent, const Action& action) {
    QMStopClassBase::ExecutionStop(baseComponent, action);
    checkButtonRoutine.Stop();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
