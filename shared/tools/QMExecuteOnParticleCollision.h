#pragma once
// Starts its host whenever a particle hits a collider of the host's object.

#include "shared/tools/QMExecuteClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteOnParticleCollision : public QMExecuteClassBase {
    ENGINE_CLASS(QMExecuteOnParticleCollision, QMExecuteClassBase)
public:
    std::string ModuleName() const override { return "On Particle Collision"; }
    std::string ModuleInfo() const override { return "Starts when an attached collider gets hit by a particle."; }
    void ComponentOnParticleCollision(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
