#include "engine/ui/overlay.h"

#include "engine/runtime/runtime.h"

namespace engine {

namespace detail {
// Collects one pass's labels; its overlay phase, after the scripts' onGUI, closes the pass.
class OverlaySystem : public System {
public:
    OverlaySystem() : System(0) {}
    void overlay() override {
        drawn.swap(pending);
        pending.clear();
    }

    OverlaySkin skin;
    std::vector<OverlayLabel> pending;
    std::vector<OverlayLabel> drawn;
};
}  // namespace detail

namespace Overlay {

namespace {
detail::OverlaySystem& sys() { return Runtime::current().system<detail::OverlaySystem>(); }
}  // namespace

OverlaySkin& skin() { return sys().skin; }

void label(Rect rect, std::string_view text) { label(rect, text, sys().skin.label); }

void label(Rect rect, std::string_view text, const OverlayStyle& style) {
    OverlayLabel l{rect, std::string(text), style.richText ? stripRichText(text) : std::string(text), style};
    sys().pending.push_back(std::move(l));
}

const std::vector<OverlayLabel>& drawnLabels() { return sys().drawn; }

std::vector<OverlayLabel> findLabels(std::string_view plainText) {
    std::vector<OverlayLabel> out;
    for (const OverlayLabel& l : sys().drawn)
        if (l.plainText == plainText) out.push_back(l);
    return out;
}

}  // namespace Overlay
}  // namespace engine
