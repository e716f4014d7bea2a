#pragma once
// The host of trigger modules: a component that holds lists of start, stop and delay modules, hands
// its life events on to them with its execute or stop callback, and tells them when its execution
// starts, stops, pauses or resumes. No component of the game is a host.

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMIHeader {
public:
    virtual ~QMIHeader() = default;
    virtual void Execute() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void ReInitialize() = 0;
    virtual bool IsExecuting() = 0;
    virtual bool IsPaused() = 0;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
