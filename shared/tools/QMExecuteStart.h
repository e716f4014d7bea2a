#pragma once
// Starts its host once before the host's first frame.

#include "shared/tools/QMExecuteClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteStart : public QMExecuteClassBase {
    ENGINE_CLASS(QMExecuteStart, QMExecuteClassBase)
public:
    std::string ModuleName() const override { return "Start"; }
    std::string ModuleInfo() const override { return "Starts automatically with Start()."; }
    void ComponentStart(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
