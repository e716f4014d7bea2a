#pragma once
// The particle effects sub-module ("Spawn Effects"): effect objects from shared pools at cuts and
// blasts. The component reaches it directly for cut particles, for the list of live effects and to
// release them.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "dismemberment/submodules/SubModuleBase.h"

namespace Quillmarsh::Rendvane {

class SubModuleParticleEffects : public SubModuleBase {
    ENGINE_CLASS(SubModuleParticleEffects, SubModuleBase)
public:
    // Every effect object spawned since the last release, in spawn order.
    std::vector<engine::Ref<engine::GameObject>> activeSystems;

    std::string ModuleName() const override;
    std::string ModuleInfo() const override;
    int32_t imageIndex() const override;
    bool CompatibleRagdoll() const override { return false; }

    // Returns every listed effect to its pool (pool on and playing) or destroys it, from the last to
    // the first, and empties the list; nothing while the component's scene is being unloaded.
    void ReleaseParticles();
};

}  // namespace Quillmarsh::Rendvane
