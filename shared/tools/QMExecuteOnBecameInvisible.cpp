/*
 * Turns the host's became-invisible notification directly into a start, skipping an empty action.
 */
#include "shared/tools/QMExecuteOnBecameInvisible.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMExecuteOnBecameInvisible::ComponentOnBecameInvisible(engine::ScriptBehaviour&, const Action& action) {
    if (action) action();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
