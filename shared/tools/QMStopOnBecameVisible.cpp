/*
 * Turns the visibility event into the host's stop callback, even while isPaused is set.
 */
#include "shared/tools/QMStopOnBecameVisible.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMStopOnBecameVisible::ComponentOnBecameVisible(engine::ScriptBehaviour&, const Action& action) {
    if (action) action();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
