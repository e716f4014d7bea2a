/*
 * Calls the host's stop callback on each particle hit it is told of, with no filter.
 */
#include "shared/tools/QMStopOnParticleCollision.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMStopOnParticleCollision::ComponentOnParticleCollision(engine::ScriptBehaviour&, const Action& action) {
    if (action) action();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
