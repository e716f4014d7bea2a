/*
 * Switches bones between kinematic and simulated through RagdollUtility::ToggleRagdoll, with the
 * component behind _rendvane supplying the renderer, the recorded off-screen setting and the list
 * of sub-modules to run or reset.
 */
#include "dismemberment/RendModuleRagdoll.h"

#include "dismemberment/RagdollUtility.h"
#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

std::string RendModuleRagdoll::ModuleName() const { return "Ragdoll"; }

std::string RendModuleRagdoll::ModuleInfo() const {
    return "Ragdoll Module: Enables ragdoll physics on the character and cutted mesh parts.\n\n"
           "Rendvane.ExecuteRagdoll();";
}

int32_t RendModuleRagdoll::imageIndex() const { return 5; }

void RendModuleRagdoll::ClearSubmodules() {
    if (_rendvane) _rendvane->ragdollModules.clear();
}

void RendModuleRagdoll::ExecuteRagdoll(std::vector<engine::Ref<RendBone>>& rendBones) {
    Rendvane* rendvane = _rendvane.get();
    if (!rendvane) return;
    RagdollUtility::ToggleRagdoll(rendBones, true, rendvane->smr.get(), rendvane->updateWhenOffscreenDefault);
    // The sub-modules come after the switch, so they work on bones whose bodies are already
    // simulating.
    for (auto& subModule : rendvane->ragdollModules)
        if (subModule && subModule->moduleActive) subModule->ExecuteModuleRagdoll(rendBones);
}

void RendModuleRagdoll::Reset(std::vector<BonesClass>& /*bonesClasses*/) {
    Rendvane* rendvane = _rendvane.get();
    if (!rendvane || !rendvane->ragdollInitialized) return;
    // The bones come from the component's own rendBones, since the parameter is ignored;
    // ExecuteRagdoll works on the list its caller passes.
    RagdollUtility::ToggleRagdoll(rendvane->rendBones, false, rendvane->smr.get(), rendvane->updateWhenOffscreenDefault);
    for (auto& subModule : rendvane->ragdollModules)
        if (subModule) subModule->Reset();
}

}  // namespace Quillmarsh::Rendvane
