/*
 * Decides whether a contact counts, by a layer bit test and an exact tag lookup.
 */
#include "shared/tools/QMContactFilter.h"

#include <algorithm>
#include <cstdint>

namespace Quillmarsh::Shared::Tools::QMInspector {

bool QMContactFilter::Passes(bool useLayerFilter, engine::LayerMask matchingLayers, bool useTagFilter,
                             const std::vector<std::string>& matchingTags, const engine::GameObject& contact) {
    if (useLayerFilter) {
        // Layer 8 tests bit value 256; the remainder keeps the shift within the 32-bit mask.
        const bool layerMatches = (static_cast<uint32_t>(matchingLayers.value) & (1u << (contact.layer() % 32))) != 0;
        if (!layerMatches && !useTagFilter) return false;
    }
    // An empty tag list rejects every contact.
    if (useTagFilter && std::find(matchingTags.begin(), matchingTags.end(), contact.tag()) == matchingTags.end())
        return false;
    return true;
}

}  // namespace Quillmarsh::Shared::Tools::QMInspector
