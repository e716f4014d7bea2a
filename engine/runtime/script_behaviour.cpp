/*
 * Connects a script's virtual callbacks to the frame loop. Waking a script enters it in the list
 * of each pass whose callback its type isn't known to lack, and enabling it queues its start,
 * which runPendingStarts carries out; a pass then calls only scripts that are started and enabled.
 * Whether a class overrides a callback is learned by calling it: the base version sets a flag, and
 * the type is marked for all its instances. Routines and delayed calls sit in the runtime state,
 * so stopping, cancelling and querying first ask whether that state exists.
 */
#include "engine/runtime/script_behaviour.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/detail/runtime_state.h"

namespace engine {

namespace {
// Set by the default onAnimatorMove, so the animator can tell whether a script handles root motion.
bool gDefaultAnimatorMoveRan = false;
// Set by the default per-frame callbacks, so a pass can tell that a script's class has none.
bool gDefaultCallbackRan = false;
// By component type: the passes whose callback the type is known not to override (one bit each).
std::vector<uint8_t>& typesWithoutCallback() {
    // Never freed, so the marks outlast any one runtime; they describe classes, which stay the
    // same from run to run.
    static auto* v = new std::vector<uint8_t>;
    return *v;
}
// Beside the passes, a bit for onAnimatorMove.
constexpr int kAnimatorMoveBit = detail::kScriptPassCount;
// A type past the end of the table has no marks yet and counts as possibly having the callback.
bool lacksCallback(uint32_t type, int bit) {
    const auto& v = typesWithoutCallback();
    return type < v.size() && (v[type] & (1u << bit));
}
void markLacksCallback(uint32_t type, int bit) {
    auto& v = typesWithoutCallback();
    if (v.size() <= type) v.resize(type + 1, 0);
    // One byte holds the four passes (bits 0 to 3) and onAnimatorMove (bit 4): a type lacking
    // onGUI and onAnimatorMove reads 8 | 16 = 24. A bit above 7 would be lost in the cast.
    v[type] = static_cast<uint8_t>(v[type] | (1u << bit));
}
}  // namespace

ScriptBehaviour::~ScriptBehaviour() {
    stopAllRoutines();
    if (registered_ && detail::stateIfAny()) detail::unregisterBehaviour(*this);
}

void ScriptBehaviour::onAnimatorMove() { gDefaultAnimatorMoveRan = true; }
// An override must not call these base versions: the flag would mark its whole type as lacking the
// callback, and the pass would drop its scripts.
void ScriptBehaviour::update() { gDefaultCallbackRan = true; }
void ScriptBehaviour::fixedUpdate() { gDefaultCallbackRan = true; }
void ScriptBehaviour::lateUpdate() { gDefaultCallbackRan = true; }
void ScriptBehaviour::onGUI() { gDefaultCallbackRan = true; }

void ScriptBehaviour::engineAwake() {
    // Listed before awake runs, and only when not listed already, so waking can't enter a script
    // twice.
    if (!registered_) detail::registerBehaviour(*this);
    auto call = [this] { awake(); };
    detail::guarded(*this, "awake", call);
}

void ScriptBehaviour::engineEnable() {
    auto call = [this] { onEnable(); };
    detail::guarded(*this, "onEnable", call);
    // A script disabled and enabled again before its start is queued twice; startIfReady ignores
    // the second entry.
    if (!started_) detail::state().pendingStart.emplace_back(this);
}

void ScriptBehaviour::engineDisable() {
    auto call = [this] { onDisable(); };
    detail::guarded(*this, "onDisable", call);
}

void ScriptBehaviour::engineDestroy() {
    auto call = [this] { onDestroy(); };
    detail::guarded(*this, "onDestroy", call);
}

RoutineHandle ScriptBehaviour::startRoutine(Routine routine) {
    // From here the coroutine belongs to this function, which must either destroy it or hand it to
    // the scheduler.
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!gameObject().activeInHierarchy() || !gameObject().scene().isLoaded()) {
        h.destroy();
        Log::error("Routine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    // Ended routines are dropped at the next start, which keeps the list from growing with every
    // short routine.
    std::erase_if(routines_, [](const RoutineHandle& r) { return !r.running(); });
    detail::RoutineScheduler& scheduler = detail::state().routines;
    const RoutineHandle handle = scheduler.prepare(*this, h);
    routines_.push_back(handle);  // listed before it runs, so deactivation during its first step ends it
    scheduler.runFirstStep(handle);
    return handle;
}

void ScriptBehaviour::stopRoutine(RoutineHandle handle) {
    if (detail::RuntimeState* s = detail::stateIfAny()) {
        s->routines.stop(RoutineAccess::slot(handle), RoutineAccess::generation(handle));
    }
}

void ScriptBehaviour::stopAllRoutines() {
    std::vector<RoutineHandle> all;
    // The loop walks a local copy, so it stays valid if stopping a routine leads back to
    // routines_.
    all.swap(routines_);
    for (const RoutineHandle& r : all) stopRoutine(r);
}

void ScriptBehaviour::invoke(std::string method, float delaySeconds) {
    invokeRepeating(std::move(method), delaySeconds, -1.0f);
}

void ScriptBehaviour::invokeRepeating(std::string method, float delaySeconds, float repeatRateSeconds) {
    if (!classInfo().findMethod(method)) {
        Log::warning("Trying to invoke method " + classInfo().name + "." + method + " which is not a named operation");
        return;
    }
    detail::RuntimeState& s = detail::state();
    // A negative delay counts as zero: at time 10, a delay of 2.5 is due at 12.5 and a delay of -1
    // at 10.
    s.invokes.push_back({s.nextInvokeId++, Ref<ScriptBehaviour>(this), std::move(method),
                         s.time + std::max(0.0f, delaySeconds), repeatRateSeconds});
}

void ScriptBehaviour::cancelInvoke() {
    if (detail::RuntimeState* s = detail::stateIfAny())
        std::erase_if(s->invokes, [this](const detail::InvokeEntry& e) { return e.target.get() == this; });
}

void ScriptBehaviour::cancelInvoke(std::string_view method) {
    if (detail::RuntimeState* s = detail::stateIfAny())
        std::erase_if(s->invokes,
                      [&](const detail::InvokeEntry& e) { return e.target.get() == this && e.method == method; });
}

bool ScriptBehaviour::isInvoking(std::string_view method) const {
    detail::RuntimeState* s = detail::stateIfAny();
    if (!s) return false;
    return std::any_of(s->invokes.begin(), s->invokes.end(),
                       [&](const detail::InvokeEntry& e) { return e.target.get() == this && e.method == method; });
}

bool ScriptBehaviour::isInvoking() const {
    detail::RuntimeState* s = detail::stateIfAny();
    if (!s) return false;
    return std::any_of(s->invokes.begin(), s->invokes.end(),
                       [&](const detail::InvokeEntry& e) { return e.target.get() == this; });
}

namespace detail {

bool callAnimatorMove(ScriptBehaviour& script) {
    // Read before the call, since the script may destroy itself in its callback.
    const uint32_t type = ComponentIndex::typeOf(script);
    gDefaultAnimatorMoveRan = false;
    auto call = [&] { script.onAnimatorMove(); };
    guarded(script, "onAnimatorMove", call);
    const bool handled = !gDefaultAnimatorMoveRan;
    if (!handled) markLacksCallback(type, kAnimatorMoveBit);
    gDefaultAnimatorMoveRan = false;
    return handled;
}

ScriptBehaviour* rootMotionScript(Component& c) {
    const uint32_t type = ComponentIndex::typeOf(c);
    if (lacksCallback(type, kAnimatorMoveBit)) return nullptr;
    auto* s = componentAs<ScriptBehaviour>(c);
    if (!s) markLacksCallback(type, kAnimatorMoveBit);  // not a script: nothing to call, ever
    return s;
}

}  // namespace detail

// Opens the private members to the pass functions below. The calls stay virtual, so the script's
// own override runs.
struct ScriptAccess {
    static bool& started(ScriptBehaviour& b) { return b.started_; }
    static void start(ScriptBehaviour& b) { b.start(); }
    static void update(ScriptBehaviour& b) { b.update(); }
    static void fixedUpdate(ScriptBehaviour& b) { b.fixedUpdate(); }
    static void lateUpdate(ScriptBehaviour& b) { b.lateUpdate(); }
    static void onGUI(ScriptBehaviour& b) { b.onGUI(); }
    static bool& registered(ScriptBehaviour& b) { return b.registered_; }
    static detail::ListHook& hook(ScriptBehaviour& b, detail::ScriptPass pass) { return b.passHooks_[pass]; }
};

namespace detail {

void startIfReady(ScriptBehaviour& b) {
    // A script that is disabled now loses its place in the queue, but started_ stays false, so
    // engineEnable queues it again.
    if (ScriptAccess::started(b) || !b.isActiveAndEnabled()) return;
    // Set before the call, so a start that raises or leads back here is not run a second time.
    ScriptAccess::started(b) = true;
    auto call = [&] { ScriptAccess::start(b); };
    guarded(b, "start", call);
}

void runPendingStarts() {
    RuntimeState& s = state();
    std::vector<Ref<ScriptBehaviour>> batch;
    // Scripts enabled by a start() land in the emptied queue and wait for the next call, leaving
    // this loop's vector untouched.
    batch.swap(s.pendingStart);
    for (Ref<ScriptBehaviour>& r : batch) {
        ScriptBehaviour* b = r.get();
        if (b) startIfReady(*b);
    }
}

void registerBehaviour(ScriptBehaviour& b) {
    RuntimeState& s = state();
    ScriptAccess::registered(b) = true;
    const uint32_t type = ComponentIndex::typeOf(b);
    for (int p = 0; p < kScriptPassCount; ++p) {
        const auto pass = static_cast<ScriptPass>(p);
        if (!lacksCallback(type, pass)) s.passes[p].add(b, ScriptAccess::hook(b, pass));
    }
}

void unregisterBehaviour(ScriptBehaviour& b) {
    RuntimeState& s = state();
    // Covers lists the script never joined or has already left, so remove has to accept an
    // unlinked hook.
    for (int p = 0; p < kScriptPassCount; ++p) s.passes[p].remove(ScriptAccess::hook(b, static_cast<ScriptPass>(p)));
    ScriptAccess::registered(b) = false;
}

// One pass over the listed scripts that have started and are enabled, in the order they woke.
// Scripts registered during the pass wait for the next frame. A script whose class turns out not to
// have the callback marks its type, and each script of that type leaves the list when next visited.
template <class Fn>
void forEachRunning(ScriptPass pass, const char* name, Fn fn) {
    IndexedList<ScriptBehaviour>& list = state().passes[pass];
    list.forEach([&](ScriptBehaviour& b) {
        const uint32_t type = ComponentIndex::typeOf(b);
        // With three running scripts of a class without lateUpdate, the first is called and marks
        // the type, the other two leave in the same pass, and the first leaves on the next.
        if (lacksCallback(type, pass)) {
            list.remove(ScriptAccess::hook(b, pass));
            return;
        }
        if (!ScriptAccess::started(b) || !b.isActiveAndEnabled()) return;
        gDefaultCallbackRan = false;
        auto call = [&] { fn(b); };
        guarded(b, name, call);
        // The script may be gone by now; only its type is remembered.
        if (gDefaultCallbackRan) markLacksCallback(type, pass);
        gDefaultCallbackRan = false;
    });
}

// Pass and accessor must match, as a default that runs is marked against the pass named here.
void runFixedUpdate() { forEachRunning(kFixedUpdatePass, "fixedUpdate", ScriptAccess::fixedUpdate); }
void runUpdate() { forEachRunning(kUpdatePass, "update", ScriptAccess::update); }
void runLateUpdate() { forEachRunning(kLateUpdatePass, "lateUpdate", ScriptAccess::lateUpdate); }
void runOnGUI() { forEachRunning(kOnGUIPass, "onGUI", ScriptAccess::onGUI); }

}  // namespace detail
}  // namespace engine
