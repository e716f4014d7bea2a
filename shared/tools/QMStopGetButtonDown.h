#pragma once
// Stops its host when the button buttonName goes down, polled every frame between the host's execution start and stop.

#include <string>

#include "shared/tools/QMPollingRoutine.h"
#include "shared/tools/QMStopClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMStopGetButtonDown : public QMStopClassBase {
    ENGINE_CLASS(QMStopGetButtonDown, QMStopClassBase)
public:
    // A button of the engine's own input settings, not of the touch controls.
    std::string buttonName = "Fire1";
    ENGINE_FIELDS(buttonName)
    QMPollingRoutine checkButtonRoutine;

    std::string ModuleName() const override { return "Get Button Down"; }
    std::string ModuleInfo() const override {
        return "Stops when Input::getButtonDown() recognizes the specified button.\n\nButton names are set in "
               "the engine's input settings (Input::useSettings).";
    }
    // Start polling (unless this module's routine already runs) and stop it.
    void ExecutionStart(engine::ScriptBehaviour& baseComponent, const Action& action) override;
    void ExecutionStop(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
