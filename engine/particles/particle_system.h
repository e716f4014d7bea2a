#pragma once
// Particle systems: points emitted from their object that fly at a start speed under a share of
// gravity until their lifetime runs out, optionally colliding with colliders.
//
// Playback: play() starts a cycle of `duration` seconds (scaled time) that emits `burstCount`
// particles at its start and `rateOverTime` per second through it; a looping system starts the next
// cycle at once, a non-looping one stops emitting at the end. stop() ends emission (the particles
// live on unless cleared). When a played system has stopped and its last particle is gone, its stop
// action runs: none, deactivate the object, destroy the object, or call onParticleSystemStopped on
// the object's scripts. A system whose object is deactivated stops and clears without a stop action;
// with playOnAwake it plays again each time its object becomes active, so pooled effects replay.
//
// Particles are emitted at the object's position, in world space, in random directions within
// `shapeAngle` degrees of the object's forward axis (180: every direction), drawn from the engine's
// random stream. With collision on, each particle's move in a frame is a physics cast (a ray, or a
// sphere of `collisionRadius`) against `collidesWith`, triggers ignored; at a hit the particle stops
// at the surface, bounces back with `bounce` × its speed and loses `lifetimeLoss` of its lifetime.
// Every collision is reported, after the frame's particle update, to the scripts of the hit object
// (onParticleCollision with the particle system's object) and of the particle system's object (with
// the hit object).

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/math/vector.h"

namespace engine {

enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };

}  // namespace engine
ENGINE_ENUM_NAMES(engine::ParticleSystemStopAction, None, Disable, Destroy, Callback)

namespace engine {

class ParticleSystem final : public Component {
    ENGINE_CLASS(ParticleSystem, Component)
public:
    struct Particle {
        Vector3 position;  // world
        Vector3 velocity;  // world, units per second
        float remainingLifetime = 0;
        float startLifetime = 0;
    };

    // ---- settings (scene data) ------------------------------------------------------------------
    float duration = 5.0f;        // seconds per cycle [Limit: > 0; smaller values count as 0.01]
    bool looping = true;
    bool playOnAwake = true;      // play whenever the object becomes active
    float startLifetime = 5.0f;   // seconds [Limit: > 0]
    float startSpeed = 5.0f;      // units per second
    float gravityModifier = 0.0f; // share of Physics::gravity
    int maxParticles = 1000;      // alive at once; emission beyond it is dropped
    float rateOverTime = 10.0f;   // particles per second while emitting
    int burstCount = 0;           // particles at the start of each cycle
    float shapeAngle = 25.0f;     // degrees around the forward axis [Limit: 0..180]
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    bool collisionEnabled = false;
    LayerMask collidesWith = LayerMask::everything();
    float collisionRadius = 0.0f; // 0: particles are points (ray casts)
    float bounce = 1.0f;          // share of the speed kept at a hit [Limit: >= 0]
    float lifetimeLoss = 0.0f;    // share of the start lifetime lost at a hit [Limit: 0..1]
    ENGINE_FIELDS(duration, looping, playOnAwake, startLifetime, startSpeed, gravityModifier, maxParticles,
                  rateOverTime, burstCount, shapeAngle, stopAction, collisionEnabled, collidesWith, collisionRadius,
                  bounce, lifetimeLoss)

    // ---- playback -------------------------------------------------------------------------------
    // Starts a new cycle from time 0 (a playing system restarts). Nothing while the object is inactive.
    void play();
    // Ends emission; with `clear` also removes every particle at once.
    void stop(bool clear = false);
    void clear();
    // Emits `count` particles now, playing or not [Limit: >= 0]. Nothing while the object is inactive.
    // Emitting alone does not run the stop action; only a played system stops.
    void emit(int count);

    // Between play() and stop() or the end of a non-looping cycle.
    bool isPlaying() const { return playing_; }
    // Playing or with particles left.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances by `dt` seconds; the particle system facility calls it every frame with the frame time.
    void simulate(float dt);

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    void spawn(int count);
    void finishIfStopped();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool played_ = false;  // played since the last stop action
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;  // fractional particles owed to rateOverTime
};

}  // namespace engine
