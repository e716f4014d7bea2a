#pragma once
// The runtime: the frame loop and everything that lives for one run of the game (scenes, scripts,
// routines, time, engine systems). One runtime exists at a time; facilities reach it through
// Runtime::current(). Tests make one per test; the headless program makes one for the run.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

namespace detail {
struct RuntimeState;
}

struct RuntimeConfig {
    float frameTime = 1.0f / 60.0f;    // seconds per frame for step()
    float fixedDeltaTime = 0.02f;      // seconds per fixed step
    float maximumDeltaTime = 1.0f / 3; // a longer frame is clamped to this before scaling
    int screenWidth = 1920;
    int screenHeight = 1080;
    int asyncLoadFrames = 3;           // frames an asynchronous load takes to reach 0.9
    std::string assetRoot;             // folder that asset and scene paths are relative to
};

// An engine facility stepped by the frame loop (physics, animation, audio, cameras, ...). Each phase
// hook runs once per frame (fixedStep once per fixed step) after the scripts' callbacks of that phase,
// in ascending `order`.
class System {
public:
    explicit System(int order = 0) : order_(order) {}
    virtual ~System() = default;
    int order() const { return order_; }

    virtual void fixedStep() {}     // after the scripts' fixedUpdate: physics and its contacts
    virtual void input() {}         // before the scripts' update: sample input
    virtual void update() {}        // after the scripts' update and the routines: particles, agents, audio
    virtual void animate() {}       // the animation pass: root motion, inverse kinematics, events
    virtual void lateUpdate() {}    // after the scripts' lateUpdate: cameras
    virtual void overlay() {}       // after the scripts' onGUI
    virtual void endOfFrame() {}    // after end-of-frame routines
    virtual void sceneOpening(int /*sceneHandle*/) {}  // a loaded scene's objects are about to wake
    virtual void sceneLoaded(int /*sceneHandle*/) {}   // after a scene's objects woke

private:
    int order_;
};

class Runtime {
public:
    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static bool exists();

    // One frame at the configured frame time (or `deltaTime` seconds of unscaled time).
    void step();
    void step(float deltaTime);
    // Steps `frames` frames, or fewer when the game quits.
    void run(int frames);
    bool quitRequested() const;

    const RuntimeConfig& config() const;

    // The system of type S, created on first use.
    template <class S>
    S& system() {
        if (System* s = findSystem(typeid(S))) return static_cast<S&>(*s);
        return static_cast<S&>(addSystem(typeid(S), std::make_unique<S>()));
    }
    template <class S>
    S* findSystem() {
        return static_cast<S*>(findSystem(typeid(S)));
    }

    detail::RuntimeState& state() { return *state_; }

private:
    System* findSystem(std::type_index type);
    System& addSystem(std::type_index type, std::unique_ptr<System> system);
    std::unique_ptr<detail::RuntimeState> state_;
};

// Frame time. During fixed steps deltaTime reads as the fixed step.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
void setFixedDeltaTime(float seconds);
double time();          // scaled seconds since the run started
double unscaledTime();
double fixedTime();
int frameCount();
float timeScale();
// At 0, scaled time, fixed steps and physics stop; the frame loop, frame waits and UI go on.
void setTimeScale(float scale);
bool inFixedStep();
}  // namespace Time

namespace Application {
// Requests the end of the run; the frame loop stops after the current frame.
void quit();
bool isPlaying();
// Edit-time tools and their tests switch this off.
void setPlaying(bool playing);
int targetFrameRate();
void setTargetFrameRate(int fps);  // -1: platform default
// The engine's version text, "major.minor.patch" (the project's version).
const char* engineVersion();
}  // namespace Application

namespace Screen {
int width();
int height();
void setResolution(int width, int height);
}  // namespace Screen

}  // namespace engine
