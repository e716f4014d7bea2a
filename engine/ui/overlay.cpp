/*
 * Records labels while scripts run and paints those of the last finished pass. label() appends to
 * pending, overlay() turns that list into drawn, and both the painter and the query functions read
 * drawn, so a new label appears there only once its pass has closed.
 */
#include "engine/ui/overlay.h"

#include <algorithm>

#include "engine/render/font.h"
#include "engine/render/screen_overlays.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace detail {
// Declared ahead because the constructor's callback below calls it.
void paintLabels(const std::vector<OverlayLabel>& labels, RenderTexture& target);

// Collects one pass's labels; its overlay phase, after the scripts' onGUI, closes the pass.
class OverlaySystem : public System {
public:
    OverlaySystem() : System(0) {
        // Over the canvases.
        Runtime::current().system<ScreenOverlays>().add(100, [this](RenderTexture& target) { paintLabels(drawn, target); });
    }
    void overlay() override {
        // The swap publishes the finished pass and the clear empties the older list for reuse. A
        // pass without labels therefore leaves nothing drawn.
        drawn.swap(pending);
        pending.clear();
    }

    OverlaySkin skin;
    std::vector<OverlayLabel> pending;
    std::vector<OverlayLabel> drawn;
};
// Label rectangles are screen pixels from the top-left corner; the target may be of another size.
void paintLabels(const std::vector<OverlayLabel>& labels, RenderTexture& target) {
    if (labels.empty()) return;
    const Ref<Font> font = Font::defaultFont();
    if (!font) return;
    // The lower bound of 1 avoids dividing by zero.
    const float sx = static_cast<float>(target.width()) / static_cast<float>(std::max(1, Screen::width()));
    const float sy = static_cast<float>(target.height()) / static_cast<float>(std::max(1, Screen::height()));
    for (const OverlayLabel& l : labels) {
        // Flips y to a bottom-left origin: with screen and target both 600 high, a label at y 10
        // of height 20 starts at 570.
        const Rect px{l.rect.x * sx, static_cast<float>(target.height()) - (l.rect.y + l.rect.height) * sy,
                      l.rect.width * sx, l.rect.height * sy};
        TextStyle style;
        style.pixelSize = static_cast<float>(l.style.fontSize) * sy;
        style.color = l.style.textColor;
        style.alignment = textAlignment(l.style.alignment);
        font->draw(target, px, l.plainText, style);
    }
}

}  // namespace detail

namespace Overlay {

namespace {
detail::OverlaySystem& sys() { return Runtime::current().system<detail::OverlaySystem>(); }
}  // namespace

OverlaySkin& skin() { return sys().skin; }

void label(Rect rect, std::string_view text) { label(rect, text, sys().skin.label); }

void label(Rect rect, std::string_view text, const OverlayStyle& style) {
    // Text and style are copied, so later skin changes leave recorded labels alone.
    OverlayLabel l{rect, std::string(text), style.richText ? stripRichText(text) : std::string(text), style};
    sys().pending.push_back(std::move(l));
}

// The list behind this reference changes when the next pass closes; copy it to keep it.
const std::vector<OverlayLabel>& drawnLabels() { return sys().drawn; }

std::vector<OverlayLabel> findLabels(std::string_view plainText) {
    std::vector<OverlayLabel> out;
    for (const OverlayLabel& l : sys().drawn)
        if (l.plainText == plainText) out.push_back(l);
    return out;
}

}  // namespace Overlay
}  // namespace engine
