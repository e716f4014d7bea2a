/*
 * Chooses, by field type, the function that turns JSON into a layer mask or an event list. Both
 * loaders write through an untyped pointer, so the caller must pair each with a field of its type.
 * Bad input is reported through the load context and loading goes on.
 */
#include "engine/scene/detail/value_loaders.h"

#include <string>

#include "engine/core/events.h"
#include "engine/core/layers.h"
#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"

namespace engine::detail {

namespace {

// A number, or a list of layer names and numbers.
void loadLayerMask(void* p, const JsonValue& jv, LoadContext& ctx) {
    auto& m = *static_cast<LayerMask*>(p);
    const auto& j = jv.json();
    if (j.is_number()) {
        // Goes through 64 bits so that an unsigned mask fits: 4294967295 becomes -1, every bit
        // set.
        m.value = static_cast<int32_t>(j.get<int64_t>());
    } else if (j.is_array()) {
        int32_t mask = 0;
        for (const auto& e : j) {
            const int l = e.is_string() ? LayerMask::nameToLayer(e.get<std::string>())
                                        : (e.is_number_integer() ? e.get<int>() : -1);
            // An unknown entry is skipped and the rest still count: [0, 5] gives 1 | 32 = 33. The
            // unsigned shift keeps layer 31 valid.
            if (l < 0 || l > 31) ctx.warn("unknown layer in a layer mask");
            else mask |= int32_t(1u << l);
        }
        m.value = mask;
    } else {
        // The mask keeps its earlier value here.
        ctx.warn("a layer mask is a number or a list of layer names");
    }
}

// A list of {"method", "target", "arg"} listeners; the argument is a boolean, number, string or
// object reference.
void loadEventList(void* p, const JsonValue& jv, LoadContext& ctx) {
    auto& list = *static_cast<EventList*>(p);
    // Cleared first, so null or a wrong shape leaves an empty list.
    list.persistent.clear();
    const nlohmann::json& j = jv.json();
    if (j.is_null()) return;
    if (!j.is_array()) {
        ctx.warn("an event list must be an array of listeners");
        return;
    }
    for (const auto& item : j) {
        if (!item.is_object() || !item.contains("method") || !item["method"].is_string()) {
            ctx.warn("an event listener needs a \"method\"");
            continue;
        }
        EventList::PersistentListener l;
        l.method = item["method"].get<std::string>();
        if (item.contains("target")) {
            Ref<Object> target;
            ctx.loadValue(typeOf<Ref<Object>>(), &target, JsonValue(item["target"]));
            l.target = target;
        }
        if (item.contains("arg")) {
            const auto& a = item["arg"];
            if (a.is_boolean()) l.argument = a.get<bool>();
            else if (a.is_number_integer()) l.argument = a.get<int>();
            else if (a.is_number()) l.argument = a.get<float>();
            else if (a.is_string()) l.argument = a.get<std::string>();
            else if (a.is_object()) {
                Ref<Object> obj;
                ctx.loadValue(typeOf<Ref<Object>>(), &obj, JsonValue(a));
                l.argument = obj;
            }
        }
        list.persistent.push_back(std::move(l));
    }
}

}  // namespace

// Types are matched by descriptor address; null means that this function has no loader for the
// type.
ValueLoader lowerFloorLoader(const TypeDesc& type) {
    static const TypeDesc* const layerMask = &typeOf<LayerMask>();
    static const TypeDesc* const eventList = &typeOf<EventList>();
    if (&type == layerMask) return &loadLayerMask;
    if (&type == eventList) return &loadEventList;
    return nullptr;
}

}  // namespace engine::detail
