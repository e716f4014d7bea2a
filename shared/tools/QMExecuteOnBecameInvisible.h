#pragma once
// Starts its host whenever a renderer of the host's object becomes invisible to every camera.

#include "shared/tools/QMExecuteClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteOnBecameInvisible : public QMExecuteClassBase {
    ENGINE_CLASS(QMExecuteOnBecameInvisible, QMExecuteClassBase)
public:
    std::string ModuleName() const override { return "On Became Invisible"; }
    std::string ModuleInfo() const override {
        return "Starts when an attached renderer is no longer visible by any camera.";
    }
    void ComponentOnBecameInvisible(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
