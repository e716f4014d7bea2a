/*
 * Starts the host from a polled button release.
 */
#include "shared/tools/QMExecuteGetButtonUp.h"

#include "engine/input/input.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMExecuteGetButtonUp::ComponentOnEnable(engine::ScriptBehaviour& baseComponent, const Action& action) {
    // The test captures this, so the module must outlive the polling; buttonName is read at each
    // test.
    checkButtonRoutine.Start(
        baseComponent, isPaused, [this] { return engine::Input::getButtonUp(buttonName); }, action);
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
