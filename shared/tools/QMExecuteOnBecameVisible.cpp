/*
 * Turns the host's became-visible notification directly into a start, skipping an empty action.
 */
#include "shared/tools/QMExecuteOnBecameVisible.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMExecuteOnBecameVisible::ComponentOnBecameVisible(engine::ScriptBehaviour&, const Action& action) {
    if (action) action();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
