#pragma once
// Stops its host whenever a renderer of the host's object becomes invisible to every camera.

#include "shared/tools/QMStopClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMStopOnBecameInvisible : public QMStopClassBase {
    ENGINE_CLASS(QMStopOnBecameInvisible, QMStopClassBase)
public:
    std::string ModuleName() const override { return "On Became Invisible"; }
    std::string ModuleInfo() const override {
        return "Stops when an attached renderer is no longer visible by any camera.";
    }
    void ComponentOnBecameInvisible(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
