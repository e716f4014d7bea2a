/*
 * Converts key codes to and from names and describes the key type to the reflection system. One
 * table of name and code pairs backs the lookups in both directions and the test for known codes,
 * so a key missing from it has no name and is rejected by callers that check. Loading from data
 * goes through the same lookups.
 */
#include "engine/input/key_code.h"

#include <cctype>
#include <utility>
#include <vector>

#include "engine/scene/json_value.h"
#include "engine/scene/load_context.h"

namespace engine {

namespace {
// Built on the first call and shared from then on. None has a row too, so code 0 counts as known
// and callers that need a real key must exclude it themselves.
const std::vector<std::pair<std::string, KeyCode>>& table() {
    static const std::vector<std::pair<std::string, KeyCode>> t = [] {
        std::vector<std::pair<std::string, KeyCode>> v = {
            {"None", KeyCode::None},           {"Backspace", KeyCode::Backspace},   {"Tab", KeyCode::Tab},
            {"Return", KeyCode::Return},       {"Escape", KeyCode::Escape},         {"Space", KeyCode::Space},
            {"Delete", KeyCode::Delete},       {"UpArrow", KeyCode::UpArrow},       {"DownArrow", KeyCode::DownArrow},
            {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow}, {"LeftShift", KeyCode::LeftShift},
            {"RightShift", KeyCode::RightShift}, {"LeftControl", KeyCode::LeftControl},
            {"RightControl", KeyCode::RightControl}, {"LeftAlt", KeyCode::LeftAlt}, {"RightAlt", KeyCode::RightAlt},
        };
        // These loops rely on the enumerators of each group being consecutive: F5 comes from i =
        // 4, giving 280 + 4.
        for (int i = 0; i < 10; ++i) v.emplace_back("Alpha" + std::to_string(i), KeyCode('0' + i));
        for (int i = 0; i < 26; ++i) v.emplace_back(std::string(1, char('A' + i)), KeyCode('a' + i));
        for (int i = 0; i < 12; ++i) v.emplace_back("F" + std::to_string(i + 1), KeyCode(int(KeyCode::F1) + i));
        for (int i = 0; i < kMouseButtonCount; ++i)
            v.emplace_back("Mouse" + std::to_string(i), KeyCode(int(KeyCode::Mouse0) + i));
        return v;
    }();
    return t;
}
}  // namespace

std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        // The character functions require a value in the unsigned char range; a negative char
        // would be undefined behaviour.
        const unsigned char c = static_cast<unsigned char>(name[0]);
        // Letters carry their lower-case code, so "R" and "r" both give 114. Longer names must
        // match the table exactly, including case.
        if (std::isalpha(c)) return KeyCode(std::tolower(c));
        // The table lists digits only as "Alpha0" to "Alpha9", so a bare "1" has to be resolved
        // here.
        if (std::isdigit(c)) return KeyCode(c);
    }
    for (const auto& [n, k] : table())
        if (n == name) return k;
    return std::nullopt;
}

std::string keyCodeName(KeyCode key) {
    for (const auto& [n, k] : table())
        if (k == key) return n;
    return std::to_string(static_cast<int32_t>(key));
}

bool isKnownKeyCode(int32_t code) {
    for (const auto& entry : table())
        if (static_cast<int32_t>(entry.second) == code) return true;
    return false;
}

const TypeDesc& TypeOf<KeyCode>::get() {
    static const TypeDesc d{
        .kind = TypeKind::Enum,
        .name = "KeyCode",
        .copy = &detail::copyValue<KeyCode>,
        .enumGet = [](const void* p) { return int64_t(*static_cast<const KeyCode*>(p)); },
        .enumSet = [](void* p, int64_t v) { *static_cast<KeyCode*>(p) = KeyCode(static_cast<int32_t>(v)); },
        .customLoad =
            [](void* p, const JsonValue& jv, LoadContext& ctx) {
                // A value that cannot be resolved only produces a warning, and the key keeps what
                // it held before the load.
                const nlohmann::json& j = jv.json();
                auto& key = *static_cast<KeyCode*>(p);
                if (j.is_number_integer() && isKnownKeyCode(static_cast<int32_t>(j.get<int64_t>()))) {
                    key = KeyCode(static_cast<int32_t>(j.get<int64_t>()));
                } else if (j.is_string()) {
                    if (auto k = keyCodeFromName(j.get<std::string>())) key = *k;
                    else ctx.warn("unknown key name '" + j.get<std::string>() + "'");
                } else {
                    ctx.warn("a key is a key name or a known key code");
                }
            }};
    return d;
}

}  // namespace engine
