/*
 * Keeps the painters sorted as they are added, so painting is a plain walk through the list.
 */
#include "engine/render/screen_overlays.h"

#include <algorithm>

namespace engine {

void ScreenOverlays::add(int order, Painter painter) {
    // upper_bound lands behind equal orders: adding 1 to {0, 1, 2} inserts at index 2.
    const auto at = std::upper_bound(painters_.begin(), painters_.end(), order,
                                     [](int o, const Entry& e) { return o < e.order; });
    painters_.insert(at, Entry{order, std::move(painter)});
}

void ScreenOverlays::paint(RenderTexture& target) const {
    for (const Entry& e : painters_) e.painter(target);
}

}  // namespace engine
