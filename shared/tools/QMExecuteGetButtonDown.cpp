/*
 * Starts the host from a polled button press.
 */
#include "shared/tools/QMExecuteGetButtonDown.h"

#include "engine/input/input.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMExecuteGetButtonDown::ComponentOnEnable(engine::ScriptBehaviour& baseComponent, const Action& action) {
    // The test captures this, so the module must outlive the polling; buttonName is read at each
    // test.
    checkButtonRoutine.Start(
        baseComponent, isPaused, [this] { return engine::Input::getButtonDown(buttonName); }, action);
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
