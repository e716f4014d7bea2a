/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and bit
 * masks. Lookups read the table as it stands at the call, so a mask built earlier keeps its bits
 * when a layer is renamed.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int LayerMask::nameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& n = names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::layerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return names()[static_cast<size_t>(layer)];
}

LayerMask LayerMask::getMask(std::initializer_list<std::string_view> list) {
    int32_t mask = 0;
    for (std::string_view n : list) {
        const int l = nameToLayer(n);
        // Shifting an unsigned one lets layer 31 reach the sign bit. Layers 8 and 10 together give
        // 256 + 1024 = 1280.
        if (l >= 0) mask |= int32_t(1u << l);
    }
    return {mask};
}

void LayerMask::setLayerName(int layer, std::string name) {
    if (layer < 1 || layer > 31) return;
    names()[static_cast<size_t>(layer)] = std::move(name);
}

// Data files give a mask as a number or a list of layer names (engine/scene/value_loaders.cpp).
const TypeDesc& TypeOf<LayerMask>::get() {
    static const TypeDesc d{.kind = TypeKind::Int,
                            .name = "LayerMask",
                            .copy = &detail::copyValue<LayerMask>};
    return d;
}

}  // namespace engine
