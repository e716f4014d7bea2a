#pragma once
// The root of a screen-space user interface: its children hold the labels, sliders, images, buttons
// and panels of one screen. Panels are shown and hidden by activating their objects.

#include "engine/core/component.h"

namespace engine {

class Canvas : public Behaviour {
    ENGINE_CLASS(Canvas, Behaviour)
};

}  // namespace engine
