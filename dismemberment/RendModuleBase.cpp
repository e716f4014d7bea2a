/*
 * Registers `_rendvane` as the reflected field that modules share.
 */
#include "dismemberment/RendModuleBase.h"

#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

ENGINE_DEFINE_FIELDS(RendModuleBase, _rendvane)

}  // namespace Quillmarsh::Rendvane
