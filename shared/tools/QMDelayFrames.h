/*
 * A delay module measured in frames, relying on its base to cancel, pause and resume what it
 * schedules.
 */
#pragma once
// Calls the execute callback delayFrames frames after the pre-start.

#include <cstdint>

#include "shared/tools/QMDelayClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMDelayFrames : public QMDelayClassBase {
    ENGINE_CLASS(QMDelayFrames, QMDelayClassBase)
public:
    // Read at each pre-start, so a change does not affect a delay already pending.
    int32_t delayFrames = 1;
    ENGINE_FIELDS(delayFrames)

    std::string ModuleName() const override { return "Frames"; }
    std::string ModuleInfo() const override { return "Delays execution for the specified amount of frames."; }
    void ExecutionPreStart(engine::ScriptBehaviour& mono, QMIHeader& header, const Action& ExecuteAction) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
