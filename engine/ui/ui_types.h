#pragma once
// Values shared by the user-interface components, the overlay and the element toolkit.

#include <string>
#include <string_view>

#include "engine/core/reflection.h"
#include "engine/math/vector.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

}  // namespace engine
ENGINE_ENUM_NAMES(engine::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                  LowerLeft, LowerCenter, LowerRight)
ENGINE_ENUM_NAMES(engine::FontStyle, Normal, Bold, Italic, BoldAndItalic)
namespace engine {

// Rich text marks up spans with <b>, <i>, <size=N> and <color=...> tags and their closing forms. The
// text without those tags; anything else between angle brackets is kept as written.
std::string stripRichText(std::string_view text);

// Where an anchor places text in its rectangle: x 0 left, 0.5 centred, 1 right; y 0 top, 0.5 middle,
// 1 bottom (a TextStyle's alignment).
Vector2 textAlignment(TextAnchor anchor);

}  // namespace engine
