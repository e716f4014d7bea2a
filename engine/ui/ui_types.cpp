/*
 * Tag stripping scans the text once, and alignment is worked out from the order of the TextAnchor
 * values.
 */
#include "engine/ui/ui_types.h"

namespace engine {

std::string stripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
                // "size=20" gives "size", and "/b" has already lost its slash, giving "b".
                const std::string_view name = tag.substr(0, tag.find('='));
                if (name == "b" || name == "i" || name == "size" || name == "color") {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is copied, so a tag right after a stray bracket is still seen: "<<b>"
        // leaves "<".
        out.push_back(text[i++]);
    }
    return out;
}

Vector2 textAlignment(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    // The enum runs row by row, three to a row: MiddleRight is 5, giving x 2 * 0.5 = 1 and y 1 *
    // 0.5 = 0.5.
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
