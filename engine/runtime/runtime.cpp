// The frame loop.
//
// One frame, in this order:
//   1. time: frame count, unscaled and scaled delta (the unscaled delta is clamped to the maximum
//      delta before scaling), scaled time;
//   2. start of scripts that became enabled since the last frame;
//   3. fixed steps due (none while the time scale is 0): scripts' fixedUpdate, systems' fixedStep
//      (physics with its trigger contacts), routines waiting for the fixed step;
//   4. input: systems' input;
//   5. start of scripts enabled during the fixed steps, then every script's update, in the order the
//      scripts woke;
//   6. routines due (frame waits, waits of scaled seconds) and delayed named calls that are due;
//   7. systems' update (particles, navigation agents, audio);
//   8. the animation pass: systems' animate (root motion, inverse kinematics, animation events);
//   9. scripts' lateUpdate, systems' lateUpdate (cameras);
//  10. the overlay: scripts' onGUI, systems' overlay;
//  11. routines waiting for the end of the frame, systems' endOfFrame;
//  12. destruction: delayed destructions that are due, then everything destroyed this frame;
//  13. scene switches: progress of asynchronous loads, then a requested load replaces the open scenes.

#include "engine/runtime/runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/runtime/detail/runtime_state.h"

namespace engine {

namespace {
Runtime* gCurrent = nullptr;

// The object model's view of the run's scenes.
class RunScenes final : public detail::OpenScenes {
public:
    const std::vector<std::unique_ptr<detail::SceneData>>& list() const override { return detail::state().scenes; }
    detail::SceneData& active() override {
        detail::RuntimeState& s = detail::state();
        if (s.activeScene) return *s.activeScene;
        auto scene = std::make_unique<detail::SceneData>("Untitled", detail::SceneState::Loaded);
        s.activeScene = scene.get();
        s.scenes.push_back(std::move(scene));
        return *s.activeScene;
    }
};
RunScenes gRunScenes;
}  // namespace

namespace detail {
RuntimeState& state() {
    assert(gCurrent && "no engine::Runtime exists");
    return gCurrent->state();
}
RuntimeState* stateIfAny() { return gCurrent ? &gCurrent->state() : nullptr; }
}  // namespace detail

Runtime::Runtime(RuntimeConfig config) : state_(std::make_unique<detail::RuntimeState>()) {
    assert(!gCurrent && "only one engine::Runtime may exist at a time");
    state_->config = std::move(config);
    state_->fixedDeltaTime = state_->config.fixedDeltaTime;
    state_->screenWidth = state_->config.screenWidth;
    state_->screenHeight = state_->config.screenHeight;
    gCurrent = this;
    detail::setOpenScenes(&gRunScenes);
}

Runtime::~Runtime() {
    detail::RuntimeState& s = *state_;
    // Scenes go first (their components unregister from the systems), then routines, then systems,
    // then every asset.
    s.pendingLoad.reset();
    while (!s.scenes.empty()) {
        std::unique_ptr<detail::SceneData> scene = std::move(s.scenes.back());
        s.scenes.pop_back();
        detail::unloadScene(*scene);
    }
    s.activeScene = s.keptScene = nullptr;
    s.routines.clear();
    s.invokes.clear();
    s.pendingDestroy.clear();
    s.delayedDestroys.clear();
    while (!s.systems.empty()) s.systems.pop_back();
    AssetStore::clear();
    detail::setOpenScenes(nullptr);
    gCurrent = nullptr;
}

Runtime& Runtime::current() {
    assert(gCurrent && "no engine::Runtime exists");
    return *gCurrent;
}

bool Runtime::exists() { return gCurrent != nullptr; }

const RuntimeConfig& Runtime::config() const { return state_->config; }
bool Runtime::quitRequested() const { return state_->quit; }

System* Runtime::findSystem(std::type_index type) {
    for (auto& [t, s] : state_->systems)
        if (t == type) return s.get();
    return nullptr;
}

System& Runtime::addSystem(std::type_index type, std::unique_ptr<System> system) {
    auto& v = state_->systems;
    System& ref = *system;
    auto pos = std::upper_bound(v.begin(), v.end(), ref.order(),
                                [](int order, const auto& entry) { return order < entry.second->order(); });
    v.insert(pos, {type, std::move(system)});
    return ref;
}

namespace {
template <class Fn>
void forEachSystem(detail::RuntimeState& s, Fn fn) {
    // A phase may create further systems, which would shift the sorted list; run the ones that existed
    // when the phase began, each once, and let newcomers start with the next phase.
    std::vector<System*> snapshot;
    snapshot.reserve(s.systems.size());
    for (auto& entry : s.systems) snapshot.push_back(entry.second.get());
    for (System* sys : snapshot) fn(*sys);
}

void processInvokes(detail::RuntimeState& s) {
    // Callbacks may add or cancel invocations, so entries are found again by id each time.
    std::vector<uint64_t> ids;
    ids.reserve(s.invokes.size());
    for (const auto& e : s.invokes) ids.push_back(e.id);
    for (uint64_t id : ids) {
        auto it = std::find_if(s.invokes.begin(), s.invokes.end(), [id](const auto& e) { return e.id == id; });
        if (it == s.invokes.end()) continue;
        ScriptBehaviour* target = it->target.get();
        if (!target) {
            s.invokes.erase(it);
            continue;
        }
        if (s.time + 1e-7 < it->due) continue;
        const std::string method = it->method;
        if (it->repeatRate >= 0) it->due += std::max(it->repeatRate, 1e-4f);
        else s.invokes.erase(it);
        if (const MethodInfo* m = target->classInfo().findMethod(method)) {
            auto call = [&] { m->invoke(*target, {}); };
            detail::guarded(*target, method.c_str(), call);
        }
    }
}

void processDestruction(detail::RuntimeState& s) {
    // Marking calls no script, so the list is squeezed in place.
    auto& delayed = s.delayedDestroys;
    size_t kept = 0;
    for (size_t i = 0; i < delayed.size(); ++i) {
        Object* o = delayed[i].target.get();
        if (!o) continue;
        if (s.time + 1e-7 >= delayed[i].due) {
            if (!o->isDestroyPending()) {
                detail::markDestroyPending(*o);
                s.pendingDestroy.emplace_back(o);
            }
        } else {
            if (kept != i) delayed[kept] = std::move(delayed[i]);
            ++kept;
        }
    }
    delayed.resize(kept);
    // Destroy callbacks may destroy more; bounded so a script that destroys every frame cannot hang.
    for (int round = 0; round < 64 && !s.pendingDestroy.empty(); ++round) {
        std::vector<Ref<Object>> batch;
        batch.swap(s.pendingDestroy);
        for (Ref<Object>& r : batch)
            if (Object* o = r.get()) detail::destroyNow(*o);
    }
}
}  // namespace

void Runtime::step() { step(state_->config.frameTime); }

void Runtime::step(float dt) {
    detail::RuntimeState& s = *state_;
    if (s.quit) return;
    if (!(dt >= 0.0f)) dt = 0.0f;

    // 1. time
    ++s.frameCount;
    s.unscaledDeltaTime = dt;
    s.unscaledTime += dt;
    s.deltaTime = std::min(dt, s.config.maximumDeltaTime) * s.timeScale;
    s.time += s.deltaTime;

    // 2, 3. starts and fixed steps
    detail::runPendingStarts();
    if (s.timeScale > 0.0f) {
        s.fixedAccumulator += s.deltaTime;
        while (s.fixedAccumulator + 1e-7 >= s.fixedDeltaTime && s.fixedDeltaTime > 0.0f) {
            s.fixedAccumulator -= s.fixedDeltaTime;
            s.fixedTime += s.fixedDeltaTime;
            s.inFixedStep = true;
            detail::runFixedUpdate();
            forEachSystem(s, [](System& sys) { sys.fixedStep(); });
            s.routines.resumeFixed();
            s.inFixedStep = false;
        }
    }

    // 4. input
    forEachSystem(s, [](System& sys) { sys.input(); });

    // 5, 6. update, routines, delayed calls
    detail::runPendingStarts();
    detail::runUpdate();
    s.routines.resumeUpdate();
    processInvokes(s);

    // 7, 8. systems and the animation pass
    forEachSystem(s, [](System& sys) { sys.update(); });
    forEachSystem(s, [](System& sys) { sys.animate(); });

    // 9, 10. late update and overlay
    detail::runLateUpdate();
    forEachSystem(s, [](System& sys) { sys.lateUpdate(); });
    detail::runOnGUI();
    forEachSystem(s, [](System& sys) { sys.overlay(); });

    // 11. end of frame
    s.routines.resumeEndOfFrame();
    forEachSystem(s, [](System& sys) { sys.endOfFrame(); });

    // 12, 13. destruction and scene switches
    processDestruction(s);
    if (s.switchScenes) s.switchScenes();
}

void Runtime::run(int frames) {
    for (int i = 0; i < frames && !state_->quit; ++i) step();
}

// ---- destruction --------------------------------------------------------------------------------

void destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::error("Cannot destroy the transform of '" + object->name() + "'; destroy its object instead");
        return;
    }
    detail::RuntimeState* s = detail::stateIfAny();
    if (!s) {
        destroyImmediate(object);
        return;
    }
    if (object->isDestroyPending()) return;
    if (delaySeconds > 0.0f) {
        const double due = s->time + static_cast<double>(delaySeconds);
        for (detail::DelayedDestroy& d : s->delayedDestroys)
            if (d.target.get() == object) {
                d.due = std::min(d.due, due);
                return;
            }
        s->delayedDestroys.push_back({Ref<Object>(object), due});
        return;
    }
    detail::markDestroyPending(*object);
    s->pendingDestroy.emplace_back(object);
}

void destroyImmediate(Object* object) {
    if (!object) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::error("Cannot destroy the transform of '" + object->name() + "'; destroy its object instead");
        return;
    }
    detail::destroyNow(*object);
}

// ---- time, application, screen ------------------------------------------------------------------

namespace Time {
float deltaTime() {
    const auto& s = detail::state();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float unscaledDeltaTime() { return detail::state().unscaledDeltaTime; }
float fixedDeltaTime() { return detail::state().fixedDeltaTime; }
void setFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) detail::state().fixedDeltaTime = seconds;
}
double time() { return detail::state().time; }
double unscaledTime() { return detail::state().unscaledTime; }
double fixedTime() { return detail::state().fixedTime; }
int frameCount() { return detail::state().frameCount; }
float timeScale() { return detail::state().timeScale; }
void setTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        Log::warning("The time scale cannot be negative or NaN; it stays " + std::to_string(detail::state().timeScale));
        return;
    }
    detail::state().timeScale = scale;
}
bool inFixedStep() { return detail::state().inFixedStep; }
}  // namespace Time

namespace Application {
void quit() {
    if (auto* s = detail::stateIfAny()) s->quit = true;
}
bool isPlaying() {
    auto* s = detail::stateIfAny();
    return s && s->playing;
}
void setPlaying(bool playing) { detail::state().playing = playing; }
int targetFrameRate() { return detail::state().targetFrameRate; }
void setTargetFrameRate(int fps) { detail::state().targetFrameRate = fps; }
}  // namespace Application

namespace Screen {
int width() { return detail::state().screenWidth; }
int height() { return detail::state().screenHeight; }
void setResolution(int width, int height) {
    if (width <= 0 || height <= 0) return;
    detail::state().screenWidth = width;
    detail::state().screenHeight = height;
}
}  // namespace Screen

}  // namespace engine
