/*
 * Resolves anchors, pivot, offset and size delta into a rectangle in the parent's units.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

Rect RectTransform::rectIn(const Rect& parent) const {
    const Vector2 low(parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y);
    const Vector2 high(parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y);
    const Vector2 size(high.x - low.x + sizeDelta.x, high.y - low.y + sizeDelta.y);
    // In a 200 x 100 parent at the origin, default anchors without offset put the pivot at (100,
    // 50).
    const Vector2 pivotAt(low.x + (high.x - low.x) * pivot.x + anchoredPosition.x,
                          low.y + (high.y - low.y) * pivot.y + anchoredPosition.y);
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

}  // namespace engine
