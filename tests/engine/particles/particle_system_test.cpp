// Particle systems: emission, motion, playback and stop actions, collisions, replay.

#include "engine/particles/particle_system.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/script_behaviour.h"
#include "tests/support/engine_test.h"

namespace {

using namespace engine;

// One static list gathers the callbacks of every ParticleLog in a test, in the order they arrive.
// Tests compare it as a whole, so a callback that is missing, repeated or out of order fails them.
// It outlives a single test; the Particles constructor empties it.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

class ParticleLog : public ScriptBehaviour {
    ENGINE_CLASS(ParticleLog, ScriptBehaviour)
public:
    void onParticleCollision(GameObject& other) override { events().push_back(name() + ".hit(" + other.name() + ")"); }
    void onParticleSystemStopped() override { events().push_back(name() + ".stopped"); }
};

// At 0.02 s a frame, `frames(n)` covers n / 50 seconds. The frame counts and expected positions
// below are worked out from this step.
RuntimeConfig fiftyHertz() {
    RuntimeConfig c;
    c.frameTime = 0.02f;
    return c;
}

class Particles : public testing_support::EngineTest {
protected:
    Particles() : EngineTest(fiftyHertz()) { events().clear(); }
    // A system at the origin shooting along +z, not yet playing.
    static ParticleSystem& emitter(const char* name = "fx") {
        auto& go = GameObject::create(name);
        // The object stays inactive until its components are set up. `playOnAwake` must be false
        // before the activation at the end, or the system would start by itself instead of waiting
        // for `play()`.
        go.setActive(false);
        auto& ps = go.addComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.rateOverTime = 0;
        ps.shapeAngle = 0;
        ps.startSpeed = 2;
        ps.startLifetime = 1;
        go.addComponent<ParticleLog>();
        go.setActive(true);
        return ps;
    }
};

TEST_F(Particles, BurstParticlesMoveBySpeedAndGravityForTheirLifetime) {
    auto& ps = emitter();
    ps.burstCount = 10;
    ps.gravityModifier = 1;
    ps.play();
    EXPECT_EQ(ps.particleCount(), 10);
    frames(1);
    for (const auto& p : ps.particles()) {
        // One frame of gravity gives y = -9.81 * 0.02 = -0.1962. The position is checked against
        // this new velocity, so speed is updated before position: y is about -0.0039 after the
        // first frame, where using the old speed would leave it at 0.
        EXPECT_VEC3_NEAR(p.velocity, Vector3(0, -9.81f * 0.02f, 2), 1e-5f);
        EXPECT_VEC3_NEAR(p.position, p.velocity * 0.02f, 1e-5f);
    }
    // Frame 49 is 0.98 s, just inside the lifetime of 1 s. Going on to frame 51 (1.02 s) instead
    // of 50 keeps the test clear of rounding at exactly 1 s.
    frames(48);
    EXPECT_EQ(ps.particleCount(), 10);
    frames(2);  // their one second is up
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isPlaying());  // a looping system keeps its cycle going
}

TEST_F(Particles, ARateEmitsThroughANonLoopingCycleAndThenStops) {
    auto& ps = emitter();
    ps.looping = false;
    ps.duration = 0.5f;
    ps.rateOverTime = 20;
    ps.startLifetime = 0.3f;
    ps.stopAction = ParticleSystemStopAction::Callback;
    ps.play();
    frames(25);  // the 0.5 s cycle
    // Playing and alive are separate states. The cycle is over, but particles emitted in its last
    // 0.3 s still live, so the callback must not have come yet.
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isAlive());
    EXPECT_NEAR(ps.time(), 0.5f, 1e-4f);
    EXPECT_TRUE(events().empty());
    // 20 frames are 0.4 s, longer than the 0.3 s lifetime, so even the last particle is gone. Its
    // end is what lets the stop action run.
    frames(20);
    EXPECT_FALSE(ps.isAlive());
    EXPECT_EQ(events(), std::vector<std::string>{"fx.stopped"});
    frames(5);
    EXPECT_EQ(events().size(), 1u);  // once per stop
}

TEST_F(Particles, StopActionsActOnTheObject) {
    struct Case {
        ParticleSystemStopAction action;
        bool active, alive;
    };
    for (const Case c : {Case{ParticleSystemStopAction::None, true, true}, Case{ParticleSystemStopAction::Disable, false, true},
                         Case{ParticleSystemStopAction::Destroy, false, false}}) {
        SCOPED_TRACE(int(c.action));
        auto& ps = emitter();
        // The Destroy case leaves `ps` dangling, so the object is held through a Ref, which tests
        // false once the object is destroyed. After the frames have run, only `go` may be used.
        Ref<GameObject> go(&ps.gameObject());
        ps.stopAction = c.action;
        ps.burstCount = 1;
        ps.play();
        // Without the clear flag the particle lives out its second. The 60 frames (1.2 s) outlast
        // it, so the stop action has run by the time of the checks.
        ps.stop();
        frames(60);
        EXPECT_EQ(bool(go), c.alive);
        if (go) {
            EXPECT_EQ(go->activeSelf(), c.active);
            destroyImmediate(go.get());
        }
    }
    // ParticleLog sits on each of these objects, yet only the Callback action calls
    // onParticleSystemStopped.
    EXPECT_TRUE(events().empty());
}

TEST_F(Particles, StoppingWithClearStopsAtOnce) {
    auto& ps = emitter();
    ps.stopAction = ParticleSystemStopAction::Callback;
    ps.burstCount = 5;
    ps.play();
    // Clearing drops the five particles at once, so the system is dead before any frame runs. The
    // callback is looked for one frame later.
    ps.stop(true);
    EXPECT_FALSE(ps.isAlive());
    frames(1);
    EXPECT_EQ(events(), std::vector<std::string>{"fx.stopped"});
}

TEST_F(Particles, EachCollisionIsReportedToBothObjects) {
    auto& wall = GameObject::create("wall");
    wall.transform().setPosition({0, 0, 3});
    // The wall is 1 thick around z = 3, so its near face is at z = 2.5. At 0.5 a frame the
    // particles get there in about five of the ten frames.
    wall.addComponent<BoxCollider>().setSize({4, 4, 1});
    wall.addComponent<ParticleLog>();
    auto& ps = emitter("blast");
    ps.startSpeed = 25;  // half a unit a frame
    ps.burstCount = 4;
    ps.collisionEnabled = true;
    ps.bounce = 0;
    // A full loss ends a particle at its first hit, so each of the four gives exactly one pair of
    // events. The pairs are interleaved per particle, with the object that was hit told first.
    ps.lifetimeLoss = 1;
    ps.play();
    frames(10);
    const std::vector<std::string> expected = {"wall.hit(blast)", "blast.hit(wall)", "wall.hit(blast)", "blast.hit(wall)",
                                               "wall.hit(blast)", "blast.hit(wall)", "wall.hit(blast)", "blast.hit(wall)"};
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(ps.particleCount(), 0);  // they lost their whole lifetime at the wall
}

TEST_F(Particles, CollidingParticlesBounceOffTheSurface) {
    auto& floor = GameObject::create("floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({10, 1, 10});
    auto& ps = emitter();
    ps.transform().setRotation(Quaternion::euler(90, 0, 0));  // shooting down
    ps.transform().setPosition({0, 1, 0});
    ps.startSpeed = 10;
    ps.collisionEnabled = true;
    ps.collidesWith = 0;  // nothing
    // `emit` adds a particle without `play()`. It covers 0.2 a frame, so after ten frames it has
    // gone 2 units from y = 1 to about -1, through the floor whose top is at 0.
    ps.emit(1);
    frames(10);
    EXPECT_LT(ps.particles()[0].position.y, -0.5f);
    // Removes the particle that fell through, so that index 0 below is the new one.
    ps.clear();
    ps.collidesWith = LayerMask::everything();
    ps.emit(1);
    frames(10);
    EXPECT_GE(ps.particles()[0].position.y, 0.0f);
    EXPECT_GT(ps.particles()[0].velocity.y, 9.0f);  // bounced back up
}

TEST_F(Particles, APooledSystemPlaysAgainWhenReactivated) {
    auto& ps = emitter();
    ps.playOnAwake = true;
    ps.burstCount = 3;
    ps.looping = false;
    ps.duration = 0.1f;
    ps.startLifetime = 0.1f;
    ps.stopAction = ParticleSystemStopAction::Disable;
    // `playOnAwake` was set while the object was already active, so it takes an off and on to make
    // it count. The burst is there straight after activation, with no frame in between.
    ps.gameObject().setActive(false);
    ps.gameObject().setActive(true);
    EXPECT_EQ(ps.particleCount(), 3);
    // Cycle and lifetime are both 0.1 s, so 0.2 s is enough for the last particle to die and the
    // Disable action to switch the object off.
    frames(10);
    EXPECT_FALSE(ps.gameObject().activeSelf());
    ps.gameObject().setActive(true);  // taken from the pool again
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(Particles, NothingHappensWhileInactiveOrTimeIsStopped) {
    auto& ps = emitter();
    ps.burstCount = 2;
    ps.gameObject().setActive(false);
    // Calls made while inactive are dropped, not saved up: the count is 0 here, and after
    // reactivation the test has to call `play()` again.
    ps.play();
    ps.emit(3);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    ps.gameObject().setActive(true);
    ps.play();
    // The burst already exists when time stops, so there is a particle to look at. With a
    // tolerance of 0 it may not move at all in ten frames.
    Time::setTimeScale(0);
    frames(10);
    EXPECT_VEC3_NEAR(ps.particles()[0].position, Vector3::zero(), 0);
    EXPECT_FLOAT_EQ(ps.time(), 0);
}

}  // namespace
