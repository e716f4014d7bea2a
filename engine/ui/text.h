#pragma once
// A text label. With rich text on, the text may mark spans with <b>, <i>, <size=N> and <color=...>
// tags; displayedText() is what a reader sees.

#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Text : public Behaviour {
    ENGINE_CLASS(Text, Behaviour)
public:
    std::string text;
    bool richText = true;
    ENGINE_FIELDS(text, richText)

    // The text without its rich-text tags (as written when rich text is off).
    std::string displayedText() const { return richText ? stripRichText(text) : text; }
};

}  // namespace engine
