/*
 * Emits particles, moves and ages them and reports their collisions. A private system in the frame
 * loop holds the enabled particle systems and calls simulate() on each with the frame time.
 * simulate() keeps a fixed order: emission, motion with collisions, removal of the dead, script
 * callbacks, then the stop action. play(), emit() and the emission step all create particles
 * through spawn(), which holds the count within maxParticles.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {

namespace {

// Steps every active particle system in the frame loop's systems update.
class ParticleSystems final : public System {
public:
    ParticleSystems() : System(100) {}
    void add(ParticleSystem& p) { systems_.emplace_back(&p); }
    void remove(ParticleSystem& p) {
        // Also drops entries whose system is already gone.
        std::erase_if(systems_, [&](const Ref<ParticleSystem>& r) { return r.get() == &p || !r; });
    }
    void update() override {
        const float dt = Time::deltaTime();
        // Callbacks may add, remove or destroy systems: step a copy.
        const std::vector<Ref<ParticleSystem>> batch = systems_;
        for (const Ref<ParticleSystem>& r : batch)
            if (ParticleSystem* p = r.get(); p && p->isActiveAndEnabled()) p->simulate(dt);
    }

private:
    std::vector<Ref<ParticleSystem>> systems_;
};

ParticleSystems* systemsIfAny() { return Runtime::exists() ? Runtime::current().findSystem<ParticleSystems>() : nullptr; }

}  // namespace

void ParticleSystem::engineEnable() {
    // Physics first: the frame loop visits systems by index, so a system created during another
    // system's phase (as physics would be, at the first collision query) shifts the one running.
    PhysicsSystem::get();
    Runtime::current().system<ParticleSystems>().add(*this);
    if (playOnAwake) play();
}

void ParticleSystem::engineDisable() {
    if (auto* s = systemsIfAny()) s->remove(*this);
    particles_.clear();
    playing_ = false;
    // Without this flag finishIfStopped() does nothing, so a disabled system runs no stop action
    // until it is played again.
    played_ = false;
    time_ = 0.0f;
}

void ParticleSystem::play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    played_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    // Particles of an earlier run stay alive and count towards maxParticles, so this burst can
    // come out smaller than burstCount.
    spawn(burstCount);
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
    if (!isActiveAndEnabled() || count <= 0) return;
    spawn(count);
}

void ParticleSystem::spawn(int count) {
    // With maxParticles 1000 and 990 alive, a count of 25 becomes 10. The outer max covers a limit
    // lowered below the number already alive.
    const int room = std::max(0, maxParticles - particleCount());
    count = std::min(std::max(count, 0), room);
    if (count == 0) return;
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rot = t.rotation();
    // Drawing the cosine evenly between this value and 1 gives equal areas of the cap equal
    // chances; drawing the angle evenly would crowd particles around the axis. An angle of 0 gives
    // 1, straight ahead; 180 gives -1, the whole sphere.
    const float cosMax = std::cos(mathf::clamp(shapeAngle, 0.0f, 180.0f) * mathf::Deg2Rad);
    const float life = startLifetime > 0.0f ? startLifetime : 0.0f;
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around forward.
        const float cosTheta = mathf::lerp(cosMax, 1.0f, Random::value());
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = Random::range(0.0f, 2.0f * mathf::PI);
        const Vector3 dir = rot * Vector3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        particles_.push_back({origin, dir * startSpeed, life, life});
    }
}

void ParticleSystem::simulate(float dt) {
    // The negated test also catches NaN. No time passes, but a system that was stopped and cleared
    // can still run its stop action.
    if (!(dt > 0.0f)) {
        finishIfStopped();
        return;
    }
    // Emission.
    if (playing_) {
        const float cycle = std::max(duration, 0.01f);
        float left = dt;
        // Cuts the step at cycle ends so that a long frame still gives each cycle its burst. A
        // looping system with duration 1, time_ 0.75 and dt 0.5 runs two slices of 0.25 with a
        // burst between them.
        while (playing_ && left > 0.0f) {
            const float slice = std::min(left, cycle - time_);
            // At 10 per second a slice of 0.016 owes 0.16 of a particle; the seventh brings the
            // debt to 1.12, emits one and carries 0.12 over. Particles that spawn() drops for lack
            // of room are not owed again.
            emitDebt_ += std::max(rateOverTime, 0.0f) * slice;
            const int whole = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(whole);
            spawn(whole);
            time_ += slice;
            left -= slice;
            if (time_ >= cycle - 1e-6f) {
                if (looping) {
                    time_ = 0.0f;
                    spawn(burstCount);
                } else {
                    time_ = cycle;
                    playing_ = false;
                }
            }
        }
    }

    // Motion, collisions and ageing.
    struct Hit {
        Ref<GameObject> object;
    };
    // Collected here and reported after the loop, because a script that calls emit() or clear() on
    // this system would change particles_ while it is being walked.
    std::vector<Hit> hits;
    const Vector3 gravity = Physics::gravity() * gravityModifier;
    // Particles emitted just above are moved and aged by the full dt as well, whichever slice they
    // came from.
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        const Vector3 move = p.velocity * dt;
        Vector3 next = p.position + move;
        if (collisionEnabled && move.sqrMagnitude() > 0.0f) {
            RaycastHit hit;
            const float len = move.magnitude();
            const bool touched =
                collisionRadius > 0.0f
                    ? Physics::sphereCast(p.position, collisionRadius, move, hit, len, collidesWith, QueryTriggerInteraction::Ignore)
                    : Physics::raycast(p.position, move, hit, len, collidesWith, QueryTriggerInteraction::Ignore);
            if (touched) {
                // Keeps the share of the move made before contact: a hit at distance 0.5 on a move
                // of length 2 keeps a quarter. The rest of the move is given up, and the small
                // push along the normal lifts the particle off the surface for its next cast.
                next = p.position + move * (hit.distance / len) + hit.normal * 1e-4f;
                p.velocity = Vector3::reflect(p.velocity, hit.normal) * std::max(bounce, 0.0f);
                // The loss is a share of the start lifetime, not of what is left: at 0.5, a second
                // hit always ends the particle.
                p.remainingLifetime -= mathf::clamp01(lifetimeLoss) * p.startLifetime;
                hits.push_back({Ref<GameObject>(hit.gameObject())});
            }
        }
        p.position = next;
        p.remainingLifetime -= dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    // Reports, after the update: scripts may destroy or deactivate anything, this system included.
    Ref<ParticleSystem> self(this);
    for (const Hit& h : hits) {
        GameObject* other = h.object.get();
        if (!self || !other) continue;
        GameObject& mine = self->gameObject();
        sendToScripts(*other, "onParticleCollision", [&](ScriptBehaviour& s) { s.onParticleCollision(mine); });
        // The callbacks just made may have destroyed either side. The lambda below tests the other
        // object again, since one script of this object may destroy it before the next is called.
        if (!self || !h.object) continue;
        sendToScripts(self->gameObject(), "onParticleCollision", [&](ScriptBehaviour& s) {
            if (GameObject* o = h.object.get()) s.onParticleCollision(*o);
        });
    }
    if (self) finishIfStopped();
}

void ParticleSystem::finishIfStopped() {
    if (!played_ || isAlive()) return;
    // Cleared before the action runs, so a callback that calls play() sets it anew and gets its
    // own stop action later.
    played_ = false;
    switch (stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Disable: gameObject().setActive(false); break;
        case ParticleSystemStopAction::Destroy: destroy(&gameObject()); break;
        case ParticleSystemStopAction::Callback:
            sendToScripts(gameObject(), "onParticleSystemStopped", [](ScriptBehaviour& s) { s.onParticleSystemStopped(); });
            break;
    }
}

}  // namespace engine
