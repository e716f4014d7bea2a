/*
 * Checks each new contact against the layer and tag filter and calls the host's stop callback if
 * it passes.
 */
#include "shared/tools/QMStopOnCollisionEnter.h"

#include "shared/tools/QMContactFilter.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMStopOnCollisionEnter::ComponentOnCollisionEnter(engine::ScriptBehaviour&, const Action& action,
                                                       const engine::Collision& collision) {
    // The filter call dereferences the object, so a contact without one is dropped first.
    if (!collision.gameObject) return;
    if (QMContactFilter::Passes(useLayerFilter, matchingLayers, useTagFilter, matchingTags, *collision.gameObject) &&
        action)
        action();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
