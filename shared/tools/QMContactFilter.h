#pragma once
// The filter of the contact modules (collision enter, trigger enter and exit): with the layer filter
// alone the contact object's layer decides, with the tag filter alone its tag, with both the tag alone
// (a contact on a layer outside the mask with a listed tag passes), and with neither every contact
// passes.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMContactFilter {
public:
    QMContactFilter() = delete;

    static bool Passes(bool useLayerFilter, engine::LayerMask matchingLayers, bool useTagFilter,
                       const std::vector<std::string>& matchingTags, const engine::GameObject& contact);
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
