/*
 * Runs the given callback on the host's start event, unless it is empty.
 */
#include "shared/tools/QMExecuteStart.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMExecuteStart::ComponentStart(engine::ScriptBehaviour&, const Action& action) {
    if (action) action();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
