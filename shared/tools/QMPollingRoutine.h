#pragma once
// The polling routine of a button or key module, run on the module's host: one pass per frame,
// calling the callback in each frame in which the condition holds, and not testing at all while the
// module is paused. It belongs to the module: it is stopped when the module goes (so it never reads
// a module that no longer exists), and a copy of a module starts without one.

#include <functional>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMPollingRoutine {
public:
    QMPollingRoutine() = default;
    QMPollingRoutine(const QMPollingRoutine&) {}
    QMPollingRoutine& operator=(const QMPollingRoutine&) { return *this; }
    ~QMPollingRoutine() { Stop(); }

    bool Running() const { return host_ && handle_.running(); }
    // Starts polling on `host`, unless a routine of this module already runs. `paused` is the module's
    // pause flag, read at every pass.
    void Start(engine::ScriptBehaviour& host, const bool& paused, std::function<bool()> condition,
               std::function<void()> callback);
    void Stop();

private:
    static engine::Routine Poll(const bool& paused, std::function<bool()> condition, std::function<void()> callback);
    engine::Ref<engine::ScriptBehaviour> host_;
    engine::RoutineHandle handle_;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
