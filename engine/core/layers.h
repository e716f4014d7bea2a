#pragma once
// Layer names and layer masks. Layer 0 is "Default"; names come from a settings table.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/reflection.h"

namespace engine {

struct LayerMask {
    int32_t value = -1;  // every layer

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t v) : value(v) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

    static constexpr LayerMask everything() { return {-1}; }
    static constexpr LayerMask nothing() { return {0}; }
    // -1 for an unknown name.
    static int nameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string layerToName(int layer);
    // The mask of the named layers; unknown names are skipped.
    static LayerMask getMask(std::initializer_list<std::string_view> names);
    // Names layer `layer` (1..31); layer 0 stays "Default".
    static void setLayerName(int layer, std::string name);
};

// Layer masks load from a number or from a list of layer names.
template <>
struct TypeOf<LayerMask> {
    static const TypeDesc& get();
};

}  // namespace engine
