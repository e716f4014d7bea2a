#pragma once
// The ragdoll module: hands the whole character to the physics of its bones and runs the active
// ragdoll sub-modules. It creates no objects; cut-off limbs become ragdolls through the cut module.

#include <string>
#include <vector>

#include "dismemberment/RendModuleBase.h"

namespace Quillmarsh::Rendvane {

class RendBone;

class RendModuleRagdoll : public RendModuleBase {
    ENGINE_CLASS(RendModuleRagdoll, RendModuleBase)
public:
    std::string ModuleName() const override;
    std::string ModuleInfo() const override;
    int32_t imageIndex() const override;
    // Empties the component's ragdollModules.
    void ClearSubmodules() override;

    // The bones' rigid bodies start simulating from rest and the renderer keeps updating off screen;
    // then every active ragdoll sub-module runs, in list order.
    virtual void ExecuteRagdoll(std::vector<engine::Ref<RendBone>>& rendBones);
    // Ragdolls prepared only: the bones kinematic again, the renderer's off-screen switch back to its
    // recorded value, and every ragdoll sub-module reset, active or not.
    void Reset(std::vector<BonesClass>& bonesClasses) override;
};

}  // namespace Quillmarsh::Rendvane
