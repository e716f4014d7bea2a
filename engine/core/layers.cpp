#include "engine/core/layers.h"

#include <array>

#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"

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
        if (l >= 0) mask |= int32_t(1u << l);
    }
    return {mask};
}

void LayerMask::setLayerName(int layer, std::string name) {
    if (layer < 1 || layer > 31) return;
    names()[static_cast<size_t>(layer)] = std::move(name);
}

const TypeDesc& TypeOf<LayerMask>::get() {
    static const TypeDesc d{.kind = TypeKind::Int,
                            .name = "LayerMask",
                            .copy = &detail::copyValue<LayerMask>,
                            .customLoad = [](void* p, const JsonValue& jv, LoadContext& ctx) {
                                auto& m = *static_cast<LayerMask*>(p);
                                const auto& j = jv.json();
                                if (j.is_number()) {
                                    m.value = static_cast<int32_t>(j.get<int64_t>());
                                } else if (j.is_array()) {
                                    int32_t mask = 0;
                                    for (const auto& e : j) {
                                        const int l = e.is_string() ? LayerMask::nameToLayer(e.get<std::string>())
                                                                    : (e.is_number_integer() ? e.get<int>() : -1);
                                        if (l < 0 || l > 31) ctx.warn("unknown layer in a layer mask");
                                        else mask |= int32_t(1u << l);
                                    }
                                    m.value = mask;
                                } else {
                                    ctx.warn("a layer mask is a number or a list of layer names");
                                }
                            }};
    return d;
}

}  // namespace engine
