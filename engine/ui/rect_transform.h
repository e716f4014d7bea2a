#pragma once
// Where a user-interface element sits: a rectangle placed in its parent's rectangle (the canvas's,
// for a top element) by anchors, a pivot, an anchored position and a size delta, in canvas units
// (see canvas.h), y up from the bottom-left corner. An element without a RectTransform fills its
// parent's rectangle.
//
// The anchors are fractions of the parent's rectangle: the element's corners sit at the anchors'
// corners plus the size delta shared out by the pivot, and the pivot sits at anchoredPosition from
// its place between the anchors. Equal anchors (the default, the parent's centre) make a rectangle
// of size sizeDelta; anchors (0, 0) and (1, 1) with a zero size delta fill the parent.

#include "engine/core/component.h"
#include "engine/math/geometry.h"
#include "engine/math/vector.h"

namespace engine {

class RectTransform : public Component {
    ENGINE_CLASS(RectTransform, Component)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    ENGINE_FIELDS(anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot)

    // The element's rectangle inside a parent rectangle.
    Rect rectIn(const Rect& parent) const;
};

}  // namespace engine
