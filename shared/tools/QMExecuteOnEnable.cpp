/*
 * Turns the host's enabling directly into a start, skipping an empty action.
 */
#include "shared/tools/QMExecuteOnEnable.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMExecuteOnEnable::ComponentOnEnable(engine::ScriptBehaviour&, const Action& action) {
    if (action) action();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
