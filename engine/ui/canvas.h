#pragma once
// The root of a screen-space user interface: its children hold the labels, sliders, images, buttons
// and panels of one screen. Panels are shown and hidden by activating their objects.
//
// A capture of the screen draws every active canvas over the camera's picture, in ascending
// sortingOrder (scene order for equal orders), each object after its parent and its components in
// their order on the object; a canvas on an object inside another canvas draws in its own turn.
// Layout is in canvas units: the canvas spans the target scaled so that its reference resolution
// fits inside the target, so elements keep their size relative to the screen.

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class Canvas : public Behaviour {
    ENGINE_CLASS(Canvas, Behaviour)
public:
    Vector2 referenceResolution{1920, 1080};
    int sortingOrder = 0;
    ENGINE_FIELDS(referenceResolution, sortingOrder)

    // Pixels per canvas unit on a width x height target: the largest scale at which the reference
    // resolution still fits (1 for a reference that is not positive).
    float scaleFactor(int width, int height) const;

protected:
    void engineAwake() override;
};

}  // namespace engine
