#include "dismemberment/RendModuleCut.h"

#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

std::string RendModuleCut::ModuleName() const { return "Cut"; }

std::string RendModuleCut::ModuleInfo() const {
    return "Cut Module: Enables mesh cutting.\n\n"
           "The suggested way to execute is via the IRendObject interface attached to the bones, using "
           "IRendObject.ExecuteCut().";
}

int32_t RendModuleCut::imageIndex() const { return 1; }

void RendModuleCut::ClearSubmodules() {
    if (_rendvane) _rendvane->cutModules.clear();
}

}  // namespace Quillmarsh::Rendvane
