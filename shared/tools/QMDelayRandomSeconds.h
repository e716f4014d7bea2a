#pragma once
// Calls the execute callback after a delay drawn uniformly from the closed range [x, y] of
// delayRandomSeconds, in seconds of scaled time.

#include "engine/math/vector.h"
#include "shared/tools/QMDelayClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMDelayRandomSeconds : public QMDelayClassBase {
    ENGINE_CLASS(QMDelayRandomSeconds, QMDelayClassBase)
public:
    engine::Vector2 delayRandomSeconds{0, 1};
    ENGINE_FIELDS(delayRandomSeconds)

    std::string ModuleName() const override { return "Random Seconds"; }
    std::string ModuleInfo() const override { return "Delays execution for a random amount of seconds."; }
    void ExecutionPreStart(engine::ScriptBehaviour& mono, QMIHeader& header, const Action& ExecuteAction) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
