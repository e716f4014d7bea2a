#pragma once
// Internal helpers of the effect sub-modules.

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"
#include "shared/utility/QMEmptyComponent.h"

namespace Quillmarsh::Rendvane::detail {

// The host of an object's scheduled steps: its first script (renderers and colliders cannot run
// routines). An object without one gets an empty host component, which goes with the object.
inline engine::ScriptBehaviour& ScheduleHost(engine::GameObject& obj) {
    if (engine::Ref<engine::ScriptBehaviour> first = obj.getComponent<engine::ScriptBehaviour>()) return *first;
    return obj.addComponent<Shared::Utility::QMEmptyComponent>();
}

// Not zero by the engine's vector-equality tolerance (squared length not below 1e-5 squared).
inline bool IsNonZero(engine::Vector3 v) { return v.sqrMagnitude() >= 1e-5f * 1e-5f; }

}  // namespace Quillmarsh::Rendvane::detail
