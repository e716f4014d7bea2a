/*
 * Starts the host from a polled key release.
 */
#include "shared/tools/QMExecuteGetKeyUp.h"

#include "engine/input/input.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMExecuteGetKeyUp::ComponentOnEnable(engine::ScriptBehaviour& baseComponent, const Action& action) {
    // The test captures this, so the module must outlive the polling; keyCode is read at each
    // test.
    checkKeyCodeRoutine.Start(
        baseComponent, isPaused, [this] { return engine::Input::getKeyUp(keyCode); }, action);
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
