/*
 * Expands a pattern in one left-to-right pass. Inserted arguments are not scanned again, so braces
 * inside an argument come out unchanged.
 */
#include "engine/core/text_format.h"

#include <cstddef>

namespace engine {

std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Tested before placeholders, so "{{0}}" becomes "{0}" and no argument is inserted.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t end = i + 1;
            size_t index = 0;
            // At most 9 digits: the index cannot overflow.
            while (end < pattern.size() && end - i <= 9 && pattern[end] >= '0' && pattern[end] <= '9')
                index = index * 10 + static_cast<size_t>(pattern[end++] - '0');
            // Requires at least one digit, a closing brace and an existing argument; otherwise
            // only the "{" is copied and scanning resumes right after it.
            if (end > i + 1 && end < pattern.size() && pattern[end] == '}' && index < args.size()) {
                out += *(args.begin() + index);
                i = end + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace engine
