/*
 * Turns the invisibility event into the host's stop callback, without consulting isExecuting or
 * isPaused.
 */
#include "shared/tools/QMStopOnBecameInvisible.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMStopOnBecameInvisible::ComponentOnBecameInvisible(engine::ScriptBehaviour&, const Action& action) {
    if (action) action();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
