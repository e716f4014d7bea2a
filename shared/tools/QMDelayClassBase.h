#pragma once
// The base of every delay module: how long the host waits before it starts. At the host's pre-start
// a delay module schedules the execute callback on the host (QMScheduler) and keeps the pending
// delay, which the host's execution start or stop cancels and its pause and resume hold and release.

#include <memory>
#include <string>

#include "engine/core/reflection.h"
#include "engine/runtime/script_behaviour.h"
#include "shared/tools/QMIHeader.h"
#include "shared/tools/QMSchedulerDescr.h"
#include "shared/tools/QMTriggerClassBase.h"
#include "shared/utility/QMIModule.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMDelayClassBase : public engine::Record, public Utility::QMIModule {
    ENGINE_CLASS(QMDelayClassBase, engine::Record)
public:
    using Action = QMTriggerClassBase::Action;

    // The pending delay; none until scheduled.
    std::shared_ptr<QMSchedulerDescr> scheduler;

    std::string ModuleName() const override { return {}; }
    std::string ModuleInfo() const override { return {}; }

    // Schedules ExecuteAction on the host (a pending delay of an earlier pre-start is cancelled
    // first). Nothing in the base.
    virtual void ExecutionPreStart(engine::ScriptBehaviour& mono, QMIHeader& header, const Action& ExecuteAction);
    // Cancel the pending delay (its callback never runs; nothing when it has run already).
    virtual void ExecutionStart(engine::ScriptBehaviour& baseComponent, QMIHeader& header);
    virtual void ExecutionStop(engine::ScriptBehaviour& baseComponent, QMIHeader& header);
    // Hold and release the pending delay's countdown.
    virtual void ExecutionPause(engine::ScriptBehaviour& baseComponent, QMIHeader& header);
    virtual void ExecutionResume(engine::ScriptBehaviour& baseComponent, QMIHeader& header);

protected:
    QMDelayClassBase() = default;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
