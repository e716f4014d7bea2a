/*
 * Passes a particle hit straight on to the given callback, ignoring an empty one.
 */
#include "shared/tools/QMExecuteOnParticleCollision.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMExecuteOnParticleCollision::ComponentOnParticleCollision(engine::ScriptBehaviour&, const Action& action) {
    if (action) action();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
