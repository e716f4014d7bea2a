/*
 * Writes padding and hover colours straight into an element's inline style. Padding is applied at
 * once, while the hover colours are applied later by pointer callbacks that carry their own copies
 * of the colours.
 */
#include "shared/utility/QMVisualElementExtensions.h"

#include <optional>

namespace Quillmarsh::Shared::Utility {

void QMVisualElementExtensions::QMPadding(engine::toolkit::VisualElement& visualElement, float paddingLeft,
                                          float paddingRight, float paddingTop, float paddingBottom) {
    visualElement.style.paddingBottom = paddingBottom;
    visualElement.style.paddingTop = paddingTop;
    visualElement.style.paddingLeft = paddingLeft;
    visualElement.style.paddingRight = paddingRight;
}

void QMVisualElementExtensions::QMBackgroundColorHover(engine::toolkit::VisualElement& element,
                                                       engine::Color hoverColor, engine::Color originalColor) {
    std::optional<engine::Color> restore = originalColor;
    // Fully transparent black serves as the marker for "keep the present look". The background is
    // read once, here, so set it before this call; a later change is overwritten when the pointer
    // leaves.
    if (originalColor == engine::Color::clear()) restore = element.style.backgroundColor;
    // The element owns its callbacks, so they may hold it.
    element.onPointerEnter([&element, hoverColor] { element.style.backgroundColor = hoverColor; });
    element.onPointerLeave([&element, restore] { element.style.backgroundColor = restore; });
}

}  // namespace Quillmarsh::Shared::Utility
