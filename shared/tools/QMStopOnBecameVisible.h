#pragma once
// Stops its host whenever a renderer of the host's object becomes visible to a camera.

#include "shared/tools/QMStopClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMStopOnBecameVisible : public QMStopClassBase {
    ENGINE_CLASS(QMStopOnBecameVisible, QMStopClassBase)
public:
    std::string ModuleName() const override { return "On Became Visible"; }
    std::string ModuleInfo() const override { return "Stops when an attached renderer became visible by any camera."; }
    void ComponentOnBecameVisible(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
