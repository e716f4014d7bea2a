#pragma once
// Starts its host whenever a renderer of the host's object becomes visible to a camera.

#include "shared/tools/QMExecuteClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteOnBecameVisible : public QMExecuteClassBase {
    ENGINE_CLASS(QMExecuteOnBecameVisible, QMExecuteClassBase)
public:
    std::string ModuleName() const override { return "On Became Visible"; }
    std::string ModuleInfo() const override { return "Starts when an attached renderer became visible by any camera."; }
    void ComponentOnBecameVisible(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
