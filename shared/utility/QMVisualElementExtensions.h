#pragma once
// Common looks for the inspectors' toolkit elements: padding and a hover background.

#include "engine/math/color.h"
#include "engine/ui/visual_element.h"

namespace Quillmarsh::Shared::Utility {

class QMVisualElementExtensions {
public:
    QMVisualElementExtensions() = delete;

    // Sets the four paddings (pixels).
    static void QMPadding(engine::toolkit::VisualElement& visualElement, float paddingLeft, float paddingRight,
                          float paddingTop, float paddingBottom);

    // The background turns hoverColor while the pointer is over the element and back to originalColor
    // when it leaves; an originalColor of (0, 0, 0, 0) restores the background the element has now
    // (unset included).
    static void QMBackgroundColorHover(engine::toolkit::VisualElement& element, engine::Color hoverColor,
                                       engine::Color originalColor);
};

}  // namespace Quillmarsh::Shared::Utility
