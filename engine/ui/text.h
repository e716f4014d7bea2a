#pragma once
// A text label. With rich text on, the text may mark spans with <b>, <i>, <size=N> and <color=...>
// tags; displayedText() is what a reader sees, and what is drawn: in the colour at fontSize canvas
// units (see canvas.h), aligned in the label's rectangle and broken at spaces to fit its width.

#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Text : public Behaviour {
    ENGINE_CLASS(Text, Behaviour)
public:
    std::string text;
    bool richText = true;
    Color color{0.196f, 0.196f, 0.196f, 1};
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    ENGINE_FIELDS(text, richText, color, fontSize, alignment)

    // The text without its rich-text tags (as written when rich text is off).
    std::string displayedText() const { return richText ? stripRichText(text) : text; }
};

}  // namespace engine
