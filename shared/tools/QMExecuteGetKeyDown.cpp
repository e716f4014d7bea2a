/*
 * Starts the host from a polled key press.
 */
#include "shared/tools/QMExecuteGetKeyDown.h"

#include "engine/input/input.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMExecuteGetKeyDown::ComponentOnEnable(engine::ScriptBehaviour& baseComponent, const Action& action) {
    // The test captures this, so the module must outlive the polling; keyCode is read at each
    // test.
    checkKeyCodeRoutine.Start(
        baseComponent, isPaused, [this] { return engine::Input::getKeyDown(keyCode); }, action);
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
