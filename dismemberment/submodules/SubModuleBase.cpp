/*
 * Defines the reflected fields of SubModuleBase where Rendvane's full header is included.
 */
#include "dismemberment/submodules/SubModuleBase.h"

#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

ENGINE_DEFINE_FIELDS(SubModuleBase, _rendvane, moduleType, moduleActive)

}  // namespace Quillmarsh::Rendvane
