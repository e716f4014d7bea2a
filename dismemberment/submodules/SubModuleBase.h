#pragma once
// The contract of the effect sub-modules: plain records held by reference in the component's
// cutModules, explosionModules and ragdollModules, each entry one instance with its own settings.
//
// Every loop runs in list order. Initialize, Reset and Destroyed reach every sub-module of a list,
// active or not; the execute and finalise slots only those whose moduleActive is set:
// - Initialize: the cut and explosion lists while the component prepares mesh cutting, the ragdoll
//   list while it prepares ragdolls.
// - ExecuteModuleCut / ExecuteModuleExplosion: after a cut or an explosion has built its parts (and
//   from the component's SpawnCutParticles, on the first particle sub-module of the cut list).
// - ExecuteModuleRagdoll: after the ragdoll switched the bones to physics.
// - FinalizeExecution: after a completed cut or explosion, with the objects it created: those that
//   go back to the part pool when despawned and those that are destroyed.
// - Reset: during a character reset; a sub-module must be usable again afterwards.
// - Destroyed: when the component is destroyed.
// Slots 1 to 7 serve the editor. A sub-module reads the argument record during the call only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflection_out_of_line.h"
#include "dismemberment/Enums.h"
#include "dismemberment/SubModuleClass.h"

namespace Quillmarsh::Rendvane {

class Rendvane;
class RendBone;

class SubModuleBase : public engine::Record {
    ENGINE_CLASS(SubModuleBase, engine::Record)
public:
    // The owning component, stored when the sub-module is added in the editor.
    engine::Ref<Rendvane> _rendvane;
    // The list it was added to; not read at run time.
    Enums::ModuleType moduleType = Enums::ModuleType::Cut;
    // Whether the execute and finalise loops run it.
    bool moduleActive = true;
    ENGINE_FIELDS_OUT_OF_LINE()

    virtual std::string ModuleName() const = 0;
    virtual std::string ModuleInfo() const { return {}; }
    virtual int32_t imageIndex() const { return 0; }
    virtual bool CompatibleCut() const { return true; }
    virtual bool CompatibleExplosion() const { return true; }
    virtual bool CompatibleRagdoll() const { return true; }
    // `type` is the class of the module under which the sub-module is being added.
    virtual void ModuleAdded(const engine::ClassInfo& /*type*/) {}
    virtual void Initialize() {}
    virtual void ExecuteModuleCut(SubModuleClass& subModuleClass) = 0;
    virtual void ExecuteModuleExplosion(SubModuleClass& subModuleClass) = 0;
    virtual void ExecuteModuleRagdoll(std::vector<engine::Ref<RendBone>>& rendBones) = 0;
    virtual void FinalizeExecution(std::vector<engine::Ref<engine::GameObject>>& /*poolableObjects*/,
                                   std::vector<engine::Ref<engine::GameObject>>& /*destroyableObjects*/) {}
    virtual void Reset() {}
    virtual void Destroyed() {}
};

}  // namespace Quillmarsh::Rendvane
