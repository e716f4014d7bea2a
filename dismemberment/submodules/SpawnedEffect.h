#pragma once
// The marker of an effect object spawned by a particle sub-module: it unlists the effect from that
// sub-module's active effects when the effect leaves by itself (its particle system stopped and it
// went back to its pool, its timer ran out, or it was destroyed). So a later release neither hands
// it back a second time nor takes it from another character that has spawned it since.
//
// The sub-module is found again through its component at every use; a component that is gone (or
// no longer holds the sub-module) leaves nothing to unlist.

#include "engine/core/game_object.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane {

class Rendvane;
class SubModuleParticleEffects;

class SpawnedEffect : public engine::ScriptBehaviour {
    ENGINE_CLASS(SpawnedEffect, engine::ScriptBehaviour)
public:
    // The sub-module that now lists the effect.
    void Assign(Rendvane& owner, const SubModuleParticleEffects& subModule);
    // Forgets the sub-module without unlisting.
    void Clear();

protected:
    // The object itself was deactivated (its pool took it back): it left. Deactivated only with a
    // parent it follows, it is still out and stays listed.
    void onDisable() override;
    void onDestroy() override;

private:
    void Unlist();
    engine::Ref<Rendvane> owner_;
    const SubModuleParticleEffects* subModule_ = nullptr;  // valid only while owner_ holds it
};

}  // namespace Quillmarsh::Rendvane
