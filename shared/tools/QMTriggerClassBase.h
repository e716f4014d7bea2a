#pragma once
// What start and stop modules share (QMExecuteClassBase, QMStopClassBase): the host's life events
// handed on, each with the host behaviour and the host's callback (execute for start modules, stop
// for stop modules), and the host's execution state.
//
// Life events: ComponentStart once before the host's first frame; ComponentOnEnable when the host is
// enabled; ComponentOnCollisionEnter when a non-trigger collider of the host's object starts touching
// another; ComponentOnTriggerEnter and ComponentOnTriggerExit when a trigger collider of the host's
// object starts or stops touching another collider; ComponentOnBecameVisible and
// ComponentOnBecameInvisible when a renderer of the host's object becomes visible to a camera or
// invisible to all; ComponentOnParticleCollision when a particle hits a collider of the host's object.
// Modules are records owned by the host's lists and live as long as it.

#include <functional>
#include <string>

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/runtime/script_behaviour.h"
#include "shared/utility/QMIModule.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMTriggerClassBase : public engine::Record, public Utility::QMIModule {
    ENGINE_CLASS(QMTriggerClassBase, engine::Record)
public:
    using Action = std::function<void()>;

    // The host's execution is paused / running, as the host last said.
    bool isPaused = false;
    bool isExecuting = false;
    ENGINE_FIELDS(isPaused, isExecuting)

    std::string ModuleName() const override { return {}; }
    std::string ModuleInfo() const override { return {}; }

    virtual void ComponentStart(engine::ScriptBehaviour& /*baseComponent*/, const Action& /*action*/) {}
    virtual void ComponentOnEnable(engine::ScriptBehaviour& /*baseComponent*/, const Action& /*action*/) {}
    virtual void ComponentOnCollisionEnter(engine::ScriptBehaviour& /*baseComponent*/, const Action& /*action*/,
                                           const engine::Collision& /*collision*/) {}
    virtual void ComponentOnTriggerEnter(engine::ScriptBehaviour& /*baseComponent*/, const Action& /*action*/,
                                         engine::Collider& /*other*/) {}
    virtual void ComponentOnTriggerExit(engine::ScriptBehaviour& /*baseComponent*/, const Action& /*action*/,
                                        engine::Collider& /*other*/) {}
    virtual void ComponentOnBecameVisible(engine::ScriptBehaviour& /*baseComponent*/, const Action& /*action*/) {}
    virtual void ComponentOnBecameInvisible(engine::ScriptBehaviour& /*baseComponent*/, const Action& /*action*/) {}
    virtual void ComponentOnParticleCollision(engine::ScriptBehaviour& /*baseComponent*/, const Action& /*action*/) {}
    // Set and clear isExecuting and isPaused.
    virtual void ExecutionStart(engine::ScriptBehaviour& baseComponent, const Action& action);
    virtual void ExecutionStop(engine::ScriptBehaviour& baseComponent, const Action& action);
    virtual void ExecutionPause(engine::ScriptBehaviour& baseComponent, const Action& action);
    virtual void ExecutionResume(engine::ScriptBehaviour& baseComponent, const Action& action);

protected:
    QMTriggerClassBase() = default;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
