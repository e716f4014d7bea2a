/*
 * Calls the host's stop callback when a trigger contact passes the layer and tag filter.
 */
#include "shared/tools/QMStopOnTriggerEnter.h"

#include "shared/tools/QMContactFilter.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

void QMStopOnTriggerEnter::ComponentOnTriggerEnter(engine::ScriptBehaviour&, const Action& action,
                                                   engine::Collider& other) {
    // The filter judges the other collider's object, not the host's; an empty action ends in no
    // call.
    if (QMContactFilter::Passes(useLayerFilter, matchingLayers, useTagFilter, matchingTags, other.gameObject()) &&
        action)
        action();
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
