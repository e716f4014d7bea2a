#include "dismemberment/RendModuleExplosion.h"

#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

std::string RendModuleExplosion::ModuleName() const { return "Explosion"; }

std::string RendModuleExplosion::ModuleInfo() const {
    return "Explosion Module: Enables mesh explosion.\n\nRendvane.ExecuteExplosion();";
}

int32_t RendModuleExplosion::imageIndex() const { return 3; }

void RendModuleExplosion::ClearSubmodules() {
    if (_rendvane) _rendvane->explosionModules.clear();
}

}  // namespace Quillmarsh::Rendvane
