#pragma once
// Calls the execute callback delaySeconds seconds of scaled time after the pre-start (0: inside it).

#include <cstdint>

#include "shared/tools/QMDelayClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMDelaySeconds : public QMDelayClassBase {
    ENGINE_CLASS(QMDelaySeconds, QMDelayClassBase)
public:
    float delaySeconds = 1;
    ENGINE_FIELDS(delaySeconds)

    std::string ModuleName() const override { return "Seconds"; }
    std::string ModuleInfo() const override { return "Delays execution for the specified amount of seconds."; }
    void ExecutionPreStart(engine::ScriptBehaviour& mono, QMIHeader& header, const Action& ExecuteAction) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
