#include "dismemberment/submodules/SubModuleParticleEffects.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "dismemberment/Rendvane.h"
#include "shared/tools/QMPool.h"

namespace Quillmarsh::Rendvane {

std::string SubModuleParticleEffects::ModuleName() const { return "Spawn Effects"; }
std::string SubModuleParticleEffects::ModuleInfo() const { return "Particle spawner using an automated, shared pool."; }
int32_t SubModuleParticleEffects::imageIndex() const { return 7; }

void SubModuleParticleEffects::ReleaseParticles() {
    if (!_rendvane || !_rendvane->gameObject().scene().isLoaded()) return;
    const bool pooled =
        _rendvane->_globalSettings && _rendvane->_globalSettings->poolActive && engine::Application::isPlaying();
    for (auto it = activeSystems.rbegin(); it != activeSystems.rend(); ++it) {
        if (pooled) Shared::Tools::QMPool::Release(*it);
        else engine::destroy(*it);
    }
    activeSystems.clear();
}

}  // namespace Quillmarsh::Rendvane
