#pragma once
// The base of every game script. The engine calls its virtual operations at fixed points of the frame
// (see runtime.cpp for the frame order); a script overrides the ones it needs.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/detail/guarded_call.h"
#include "engine/core/game_object.h"
#include "engine/runtime/routine.h"

namespace engine {

class Collider;
class GameObject;

namespace detail {
// The per-frame passes over scripts; a script is listed only for those its class has a callback for.
enum ScriptPass : int { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kOnGUIPass, kScriptPassCount };
}  // namespace detail

class ScriptBehaviour : public Behaviour {
    ENGINE_CLASS(ScriptBehaviour, Behaviour)
public:
    ~ScriptBehaviour() override;

    // ---- routines ----------------------------------------------------------------------------
    // Runs the routine's first step now. Refused (an error in the log, an empty handle) while the
    // object is inactive.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // ---- delayed calls of a named operation (see ENGINE_METHODS) ------------------------------
    // The operation runs once after `delaySeconds` of scaled time, in the frame loop's routine phase.
    void invoke(std::string method, float delaySeconds);
    void invokeRepeating(std::string method, float delaySeconds, float repeatRateSeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;

protected:
    ScriptBehaviour() = default;

    // ---- lifecycle: override what the script needs ------------------------------------------
    virtual void awake() {}    // once, when the object is first active
    virtual void onEnable() {}
    virtual void start() {}    // once, before the first update of this component
    // Per-frame callbacks. A class that does not override one is not called for it at all (after the
    // first call, which tells).
    virtual void update();  // every frame
    virtual void fixedUpdate();
    virtual void lateUpdate();
    virtual void onDisable() {}
    virtual void onDestroy() {}  // only for components that had awoken

public:
    // Contacts and engine passes. Delivered to every script on the object while the object is
    // active, including disabled scripts (as triggers in common engines are).
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onParticleCollision(GameObject& /*other*/) {}
    // A script that overrides this handles root motion itself: the animator then does not move the
    // object. The default does nothing and tells the animator so.
    virtual void onAnimatorMove();
    virtual void onAnimatorIK(int /*layerIndex*/) {}
    virtual void onGUI();
    virtual void onParticleSystemStopped() {}

    // ClassInfo::traits of script classes, found from each class declared with ENGINE_CLASS. The
    // physics looks for the trigger contacts of objects whose scripts hear them, and only those.
    static constexpr uint32_t kHearsTriggers = 1;  // overrides a trigger callback
    template <class Self>
    static void describeClass(ClassInfo& ci) {
        using Inherited = void (ScriptBehaviour::*)(Collider&);
        // A callback's type names the class that last overrode it; an overload counts as an override.
        constexpr bool deaf = requires {
            requires std::is_same_v<decltype(&Self::onTriggerEnter), Inherited>;
            requires std::is_same_v<decltype(&Self::onTriggerStay), Inherited>;
            requires std::is_same_v<decltype(&Self::onTriggerExit), Inherited>;
        };
        if constexpr (!deaf) ci.traits |= kHearsTriggers;
    }

private:
    friend struct LifecycleAccess;
    friend struct ScriptAccess;
    void engineAwake() final;
    void engineEnable() final;
    void engineDisable() final;
    void engineDestroy() final;
    void engineHalt() final { stopAllRoutines(); }
    bool started_ = false;
    bool registered_ = false;
    std::vector<RoutineHandle> routines_;  // started here; pruned as they end
    detail::ListHook passHooks_[detail::kScriptPassCount];
};

// Calls `fn` on every script of `object` with the object active, catching and logging what a script
// raises (with the script's class and `callbackName`).
template <class Fn>
void sendToScripts(GameObject& object, const char* callbackName, Fn&& fn);

namespace detail {
// Calls the script's onAnimatorMove; true when the script handles root motion.
bool callAnimatorMove(ScriptBehaviour& script);
// The component as a script that may handle root motion; null for other components and for scripts
// whose class is known to leave root motion to the animator.
ScriptBehaviour* rootMotionScript(Component& component);
}  // namespace detail

template <class Fn>
void sendToScripts(GameObject& object, const char* callbackName, Fn&& fn) {
    if (!object.activeInHierarchy()) return;
    for (Ref<ScriptBehaviour> s : object.getComponents<ScriptBehaviour>()) {
        if (!s || !s->hasAwoken()) continue;
        auto call = [&] { fn(*s); };
        detail::guarded(*s, callbackName, call);
    }
}

}  // namespace engine
