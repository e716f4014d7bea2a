#pragma once
// Stops its host when the key keyCode goes down, polled every frame between the host's execution start and stop.

#include "engine/input/key_code.h"
#include "shared/tools/QMPollingRoutine.h"
#include "shared/tools/QMStopClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMStopGetKeyDown : public QMStopClassBase {
    ENGINE_CLASS(QMStopGetKeyDown, QMStopClassBase)
public:
    engine::KeyCode keyCode = engine::KeyCode::Space;
    ENGINE_FIELDS(keyCode)
    QMPollingRoutine checkKeyCodeRoutine;

    std::string ModuleName() const override { return "Get Key Down"; }
    std::string ModuleInfo() const override { return "Stops when Input::getKeyDown() recognizes the specified key."; }
    // Start polling (unless this module's routine already runs) and stop it.
    void ExecutionStart(engine::ScriptBehaviour& baseComponent, const Action& action) override;
    void ExecutionStop(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
