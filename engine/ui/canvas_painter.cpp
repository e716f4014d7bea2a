/*
 * Paints the active canvases into a render target. paintCanvases sorts them and finds each one's
 * scale, drawObject walks the object tree with rectangles in canvas units, and drawComponent draws
 * a single component in target pixels.
 */
#include "engine/ui/detail/canvas_painter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/render/graphics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine::detail {

namespace {

// The first matching type decides what is drawn; a component of another kind draws nothing.
void drawComponent(RenderTexture& target, const Component& c, const Rect& px, float scale) {
    if (!c.isActiveAndEnabled()) return;
    if (const auto* image = dynamic_cast<const Image*>(&c)) {
        const Texture* picture = image->sprite ? image->sprite->texture.get() : nullptr;
        if (picture) Graphics::drawTexture(target, px, *picture, image->color);
        else Graphics::fillRect(target, px, image->color);
    } else if (const auto* button = dynamic_cast<const Button*>(&c)) {
        Graphics::fillRect(target, px, button->interactable ? button->color : button->disabledColor);
    } else if (const auto* slider = dynamic_cast<const Slider*>(&c)) {
        Graphics::fillRect(target, px, slider->backgroundColor);
        Rect fill = px;
        // The left edge stays put: a 200 pixel slider at 0.25 gets a 50 pixel fill, painted after
        // the background so that it shows on top.
        fill.width *= slider->normalizedValue();
        Graphics::fillRect(target, fill, slider->fillColor);
    } else if (const auto* text = dynamic_cast<const Text*>(&c)) {
        const Ref<Font> font = Font::defaultFont();
        if (!font) return;
        TextStyle style;
        // Font sizes are in canvas units, so size 14 at scale 0.5 is drawn at 7 pixels.
        style.pixelSize = static_cast<float>(text->fontSize) * scale;
        style.color = text->color;
        style.alignment = textAlignment(text->alignment);
        font->draw(target, px, text->displayedText(), style);
    }
}

// `rect`: the object's own rectangle in canvas units.
void drawObject(RenderTexture& target, const GameObject& object, const Rect& rect, float scale) {
    const Rect px{rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
    // Own components go first, so children paint over their parent.
    for (const auto& c : object.components())
        if (!c->isDestroyPending()) drawComponent(target, *c, px, scale);
    for (const Transform* child : object.transform().children()) {
        const GameObject& o = child->gameObject();
        // A nested canvas is skipped with its whole subtree, because paintCanvases visits it
        // separately and it would otherwise be painted twice.
        if (!o.activeSelf() || o.isDestroyPending() || o.getComponent<Canvas>()) continue;
        const Ref<RectTransform> placed = o.getComponent<RectTransform>();
        drawObject(target, o, placed ? placed->rectIn(rect) : rect, scale);
    }
}

}  // namespace

void paintCanvases(RenderTexture& target) {
    std::vector<Ref<Canvas>> canvases = findObjectsOfType<Canvas>();
    // The sort must be stable to keep the found order among equal sortingOrder values.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder < b->sortingOrder; });
    for (const Ref<Canvas>& canvas : canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        const float scale = canvas->scaleFactor(target.width(), target.height());
        // Also catches NaN, and stops a zero scale from reaching the divisions below.
        if (!(scale > 0)) continue;
        // For a 1920 x 1080 reference on a 960 x 1080 target the scale is 0.5 and this is 1920 x
        // 2160, so one axis can exceed the reference.
        const Rect whole{0, 0, static_cast<float>(target.width()) / scale, static_cast<float>(target.height()) / scale};
        drawObject(target, canvas->gameObject(), whole, scale);
    }
}

}  // namespace engine::detail
