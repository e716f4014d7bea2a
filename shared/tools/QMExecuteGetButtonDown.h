#pragma once
// Starts its host when the button buttonName goes down, polled every frame from the host's enabling on (until the
// host's object is deactivated or destroyed).

#include <string>

#include "shared/tools/QMExecuteClassBase.h"
#include "shared/tools/QMPollingRoutine.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteGetButtonDown : public QMExecuteClassBase {
    ENGINE_CLASS(QMExecuteGetButtonDown, QMExecuteClassBase)
public:
    // A button of the engine's own input settings, not of the touch controls.
    std::string buttonName = "Fire1";
    ENGINE_FIELDS(buttonName)
    QMPollingRoutine checkButtonRoutine;

    std::string ModuleName() const override { return "Get Button Down"; }
    std::string ModuleInfo() const override {
        return "Starts when Input::getButtonDown() recognizes the specified button.\n\nButton names are set in "
               "the engine's input settings (Input::useSettings).";
    }
    // Starts polling, unless this module's routine already runs.
    void ComponentOnEnable(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
