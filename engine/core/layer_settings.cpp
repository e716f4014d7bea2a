/*
 * Applies a project's layer names to the shared layer table in two passes: the whole user range is
 * cleared, then each name is looked up and claimed in list order.
 */
#include "engine/core/layer_settings.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"

namespace engine {

void LayerSettingsAsset::install() const {
    // Clearing comes first so that names from an earlier install do not count as taken below.
    for (int layer = kFirstUserLayer; layer < kFirstUserLayer + kUserLayerCount; ++layer)
        LayerMask::setLayerName(layer, {});
    if (static_cast<int>(layers.size()) > kUserLayerCount)
        Log::error("Layer settings '" + name() + "' name " + std::to_string(layers.size()) + " layers; only " +
                   std::to_string(kUserLayerCount) + " (layers 8 to 31) are taken");
    for (int i = 0; i < static_cast<int>(layers.size()) && i < kUserLayerCount; ++i) {
        const std::string& n = layers[static_cast<size_t>(i)];
        if (n.empty()) continue;
        const int layer = kFirstUserLayer + i;
        // The lookup also sees names set earlier in this loop: with "Enemy" listed twice, layer 8
        // gets it and layer 9 stays unnamed.
        if (const int taken = LayerMask::nameToLayer(n); taken >= 0) {
            Log::warning("Layer settings '" + name() + "': the name '" + n + "' is layer " + std::to_string(taken) +
                         " already; layer " + std::to_string(layer) + " stays unnamed");
            continue;
        }
        LayerMask::setLayerName(layer, n);
    }
}

}  // namespace engine
