#pragma once
// The immediate-mode overlay: labels drawn in screen rectangles from the scripts' onGUI, e.g.
//
//   void onGUI() override {
//       OverlayStyle style = Overlay::skin().label;   // a copy of the current skin's label style
//       style.textColor = color;
//       Overlay::label({10, 10, 175, 20}, "<b>Rows</b>", style);
//   }
//
// Rectangles are in pixels from the top-left corner of the screen, y downwards. Each overlay pass
// records its labels, and drawnLabels() lists those of the last pass (one pass per frame, after the
// scripts' onGUI), so tests can read what a frame showed; captures of the screen draw them over the
// canvases, scaled from the screen to the capture's size.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/ui/ui_types.h"

namespace engine {

struct OverlayStyle {
    Color textColor = Color::white();
    int fontSize = 12;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;  // <b> and the other rich-text tags mark up the label's text
};

struct OverlaySkin {
    OverlayStyle label;
};

struct OverlayLabel {
    Rect rect;
    std::string text;       // as drawn, tags included
    std::string plainText;  // without rich-text tags (when the style's rich text is on)
    OverlayStyle style;
};

namespace Overlay {
// The current skin of this run; changing it changes later labels drawn with its styles.
OverlaySkin& skin();
void label(Rect rect, std::string_view text);
void label(Rect rect, std::string_view text, const OverlayStyle& style);
// The labels of the last finished overlay pass, in drawing order.
const std::vector<OverlayLabel>& drawnLabels();
// The labels of the last pass whose plain text equals `plainText`.
std::vector<OverlayLabel> findLabels(std::string_view plainText);
}  // namespace Overlay

}  // namespace engine
