#pragma once
// Stops its host whenever a particle hits a collider of the host's object.

#include "shared/tools/QMStopClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMStopOnParticleCollision : public QMStopClassBase {
    ENGINE_CLASS(QMStopOnParticleCollision, QMStopClassBase)
public:
    std::string ModuleName() const override { return "On Particle Collision"; }
    std::string ModuleInfo() const override { return "Stops when an attached collider gets hit by a particle."; }
    void ComponentOnParticleCollision(engine::ScriptBehaviour& baseComponent, const Action& action) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
