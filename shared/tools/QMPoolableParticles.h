#pragma once
// A pooled particle effect: when its particle system stops, its object goes back to its pool (or is
// destroyed when poolActive is off).

#include "engine/particles/particle_system.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Shared::Tools {

class QMPoolableParticles : public engine::ScriptBehaviour {
    ENGINE_CLASS(QMPoolableParticles, engine::ScriptBehaviour)
public:
    // The effect's particle system; whoever adds the component at run time sets it.
    engine::Ref<engine::ParticleSystem> _particleSystem;
    // When the system stops: true returns the object to its pool (QMPool::Release), false destroys it.
    bool poolActive = true;
    ENGINE_FIELDS(_particleSystem, poolActive)

    // The editor's add and reset moment: takes the particle system on this object. Not called at run
    // time.
    void Reset();

    // Returns or destroys the object (see poolActive).
    void onParticleSystemStopped() override;

protected:
    // Switches the particle system's stop action to the callback, so that its stop reaches this
    // object's scripts.
    void start() override;
};

}  // namespace Quillmarsh::Shared::Tools
