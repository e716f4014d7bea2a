/*
 * Destroys the components registered on a detached child, then forgets them, so a repeated call
 * does nothing.
 */
#include "dismemberment/DetachedChild.h"

namespace Quillmarsh::Rendvane {

void DetachedChild::RemoveAddedComponents() {
    for (const auto& component : addedComponents) engine::destroy(component);
    addedComponents.clear();
}

}  // namespace Quillmarsh::Rendvane
