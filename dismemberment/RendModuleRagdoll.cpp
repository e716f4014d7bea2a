#include "dismemberment/RendModuleRagdoll.h"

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

}  // namespace Quillmarsh::Rendvane
