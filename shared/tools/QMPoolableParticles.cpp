/*
 * Makes the particle system report its stop, then releases or destroys the object in that
 * callback.
 */
#include "shared/tools/QMPoolableParticles.h"

#include "shared/tools/QMPool.h"

namespace Quillmarsh::Shared::Tools {

void QMPoolableParticles::Reset() { _particleSystem = getComponent<engine::ParticleSystem>(); }

void QMPoolableParticles::start() {
    // Without this stop action, onParticleSystemStopped would not be called and the object would
    // stay out.
    if (_particleSystem) _particleSystem->stopAction = engine::ParticleSystemStopAction::Callback;
}

void QMPoolableParticles::onParticleSystemStopped() {
    if (poolActive) QMPool::Release(engine::Ref<engine::GameObject>(&gameObject()));
    else engine::destroy(gameObject());
}

}  // namespace Quillmarsh::Shared::Tools
