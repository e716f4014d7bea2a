/*
 * Ties the key polling to the host's execution and passes the host's stop callback on as its
 * action.
 */
#include "shared/tools/QMStopGetKeyDown.h"

#include "engine/input/input.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMStopGetKeyDown::ExecutionStart(engine::ScriptBehaviour& baseComponent, const Action& action) {
    QMStopClassBase::ExecutionStart(baseComponent, action);
    // keyCode is read through this at each poll, so the module has to stay alive until the routine
    // stops.
    checkKeyCodeRoutine.Start(
        baseComponent, isPaused, [this] { return engine::Input::getKeyDown(keyCode); }, action);
}

void QMStopGetKeyDown::ExecutionStop(engine::ScriptBehaviour& baseComponent, const Action& action) {
    QMStopClassBase::ExecutionStop(baseComponent, action);
    checkKeyCodeRoutine.Stop();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
