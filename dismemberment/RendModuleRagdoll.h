#pragma once
// The ragdoll module: hands the whole character to the physics of its bones (built with the ragdoll).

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

    // Switches the bones' rigid bodies to physics and runs the active ragdoll sub-modules.
    virtual void ExecuteRagdoll(std::vector<engine::Ref<RendBone>>& rendBones) = 0;
};

}  // namespace Quillmarsh::Rendvane
