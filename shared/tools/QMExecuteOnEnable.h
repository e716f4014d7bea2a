/*
 * A start module that reacts to the enabling itself, with no polling and no settings of its own.
 */
#pragma once
// Starts its host whenever the host is enabled.

#include "shared/tools/QMExecuteClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteOnEnable : public QMExecuteClassBase {
    ENGINE_CLASS(QMExecuteOnEnable, QMExecuteClassBase)
public:
    std::string ModuleName() const override { return "OnEnable"; }
    std::string ModuleInfo() const override { return "Starts automatically with OnEnable()."; }
    // The action runs inside this call, so the host's execution begins before it returns.
    void ComponentOnEnable(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
