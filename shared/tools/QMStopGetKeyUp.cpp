/*
 * Polls for the release of keyCode between execution start and stop, with the host's stop callback
 * as the action.
 */
#include "shared/tools/QMStopGetKeyUp.h"

#include "engine/input/input.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMStopGetKeyUp::ExecutionStart(engine::ScriptBehaviour& baseComponent, const Action& action) {
    QMStopClassBase::ExecutionStart(baseComponent, action);
    // The lambda holds this, not a copy of keyCode, so edits during execution take effect.
    checkKeyCodeRoutine.Start(
        baseComponent, isPaused, [this] { return engine::Input::getKeyUp(keyCode); }, action);
}

void QMStopGetKeyUp::ExecutionStop(engine::ScriptBehaviour& baseComponent, const Action& action) {
    QMStopClassBase::ExecutionStop(baseComponent, action);
    checkKeyCodeRoutine.Stop();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
