#pragma once
// Starts its host when the key keyCode goes up, polled every frame from the host's enabling on (until the host's
// object is deactivated or destroyed).

#include "engine/input/key_code.h"
#include "shared/tools/QMExecuteClassBase.h"
#include "shared/tools/QMPollingRoutine.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteGetKeyUp : public QMExecuteClassBase {
    ENGINE_CLASS(QMExecuteGetKeyUp, QMExecuteClassBase)
public:
    engine::KeyCode keyCode = engine::KeyCode::Space;
    ENGINE_FIELDS(keyCode)
    QMPollingRoutine checkKeyCodeRoutine;

    std::string ModuleName() const override { return "Get Key Up"; }
    std::string ModuleInfo() const override { return "Starts when Input::getKeyUp() recognizes the specified key."; }
    // Starts polling, unless this module's routine already runs.
    void ComponentOnEnable(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
