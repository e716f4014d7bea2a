/*
 * Restores the shared settings to the same values their member initialisers give.
 */
#include "dismemberment/SO_GlobalSettings.h"

namespace Quillmarsh::Rendvane {

void SO_GlobalSettings::ResetValues() {
    poolActive = true;
    hidePooledObjects = true;
    cutPreload = 25;
    particlePreload = 5;
}

}  // namespace Quillmarsh::Rendvane
