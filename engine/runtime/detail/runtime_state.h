#pragma once
// Engine-internal state of a run. Only engine sources include this.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/detail/lifecycle.h"
#include "engine/core/detail/scene_data.h"
#include "engine/core/game_object.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
struct RoutineAccess {
    static uint32_t slot(const RoutineHandle& h) { return h.slot_; }
    static uint32_t generation(const RoutineHandle& h) { return h.generation_; }
    static RoutineHandle make(uint32_t slot, uint32_t generation) {
        RoutineHandle h;
        h.slot_ = slot;
        h.generation_ = generation;
        return h;
    }
};
}  // namespace engine

namespace engine::detail {

// ---- routines -----------------------------------------------------------------------------------

struct RoutinePending {
    uint32_t slot;
    uint32_t generation;
    uint64_t order = 0;  // when the wait was made: waits due in one phase resume in this order
};

// What each resume reads, kept small; the rest of a routine's state is in RoutineLinks.
struct RoutineEntry {
    Routine::Handle coro;
    uint32_t generation = 1;
    int registeredFrame = 0;  // a wait resumes in a later frame than it was made in
    bool live = false;
    bool running = false;  // inside resume()
    bool killed = false;   // stopped while running: ends when it next suspends
    bool timed = false;    // its wait is in the timer queue
    Wait::Kind waitKind = Wait::Kind::Frame;
};
struct RoutineLinks {
    Ref<ScriptBehaviour> owner;
    std::vector<RoutinePending> waiters;  // routines waiting for this one to end
};

// Frame waits sit in a list of the next frame's resumes; waits of seconds sit in a timer queue, so
// that routines that sleep cost nothing until they are due. Resumption order is the order in which
// the waits were made.
class RoutineScheduler {
public:
    using Pending = RoutinePending;
    ~RoutineScheduler();
    // A new routine, not yet run; runFirstStep runs it up to its first wait.
    RoutineHandle prepare(ScriptBehaviour& owner, Routine::Handle coro);
    void runFirstStep(const RoutineHandle& h);
    // Starts `child` for the owner of `parentSlot`; true when the parent must wait for it.
    bool startNested(uint32_t parentSlot, Routine::Handle child);
    void suspend(uint32_t slot, const Wait& wait);
    bool awaitRoutine(uint32_t waiterSlot, uint32_t slot, uint32_t generation);
    bool running(uint32_t slot, uint32_t generation) const;
    void stop(uint32_t slot, uint32_t generation);
    // Resume what waits for this phase and is due.
    void resumeUpdate();
    void resumeFixed();
    void resumeEndOfFrame();
    void clear();
    size_t liveCount() const;

private:
    struct Timer {
        double resumeAt;
        Pending wait;
        int registeredFrame;
    };
    struct LaterTimer {  // the timer queue's order: the earliest on top, then the earliest made
        bool operator()(const Timer& a, const Timer& b) const {
            return a.resumeAt != b.resumeAt ? a.resumeAt > b.resumeAt : a.wait.order > b.wait.order;
        }
    };
    bool current(const Pending& p) const;
    void resume(uint32_t slot);
    void kill(uint32_t slot);
    void release(uint32_t slot, bool finished);
    void waitFrame(uint32_t slot);
    void resumeAll(std::vector<Pending>& list, std::vector<Pending>& batch);
    void dropStaleTimers();
    std::vector<RoutineEntry> entries_;
    std::vector<RoutineLinks> links_;  // by slot, as entries_
    std::vector<uint32_t> free_;
    uint64_t nextOrder_ = 0;
    std::vector<Pending> frameWaiters_, fixedWaiters_, endWaiters_;
    std::vector<Timer> timers_;  // a heap by LaterTimer
    size_t staleTimers_ = 0;     // entries of timers_ whose routine has ended
    // Reused by the phases, so that a frame allocates nothing.
    std::vector<Pending> batch_, keep_, fixedBatch_, endBatch_;
    std::vector<Timer> due_, notYet_;
};

struct InvokeEntry {
    uint64_t id = 0;
    Ref<ScriptBehaviour> target;
    std::string method;
    double due = 0;
    float repeatRate = -1;  // < 0: once
};

struct DelayedDestroy {
    Ref<Object> target;
    double due = 0;
};

struct AsyncLoad {
    int id = 0;
    int buildIndex = -1;
    std::string path;
    float progress = 0;
    bool allowActivation = true;
    bool done = false;
    bool activating = false;
};

struct PendingLoad {
    std::string path;
    int buildIndex = -1;
    int asyncId = 0;
};

struct RuntimeState {
    RuntimeConfig config;

    // time
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f;
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
    int frameCount = 0;
    float timeScale = 1;
    bool inFixedStep = false;
    bool quit = false;
    int targetFrameRate = -1;
    bool playing = true;
    int screenWidth = 1920, screenHeight = 1080;

    // scenes
    std::vector<std::unique_ptr<SceneData>> scenes;  // running scenes
    SceneData* activeScene = nullptr;
    SceneData* keptScene = nullptr;
    std::vector<std::string> buildList;
    std::optional<PendingLoad> pendingLoad;
    std::vector<AsyncLoad> asyncLoads;  // unfinished and failed loads; one that switched its scene goes
    void (*switchScenes)() = nullptr;   // the scene manager's last step of a frame, set once a load is asked for
    int nextAsyncLoadId = 1;

    // scripts: for each per-frame pass, those whose class defines its callback, in the order they woke
    IndexedList<ScriptBehaviour> passes[kScriptPassCount];
    std::vector<Ref<ScriptBehaviour>> pendingStart;
    RoutineScheduler routines;
    std::vector<InvokeEntry> invokes;
    uint64_t nextInvokeId = 1;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Ref<Object>> pendingDestroy;

    // systems, sorted by order
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems;
};

RuntimeState& state();
RuntimeState* stateIfAny();

void runPendingStarts();
void startIfReady(ScriptBehaviour& behaviour);
void runFixedUpdate();
void runUpdate();
void runLateUpdate();
void runOnGUI();
void registerBehaviour(ScriptBehaviour& behaviour);
void unregisterBehaviour(ScriptBehaviour& behaviour);

}  // namespace engine::detail
