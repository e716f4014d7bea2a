#pragma once
// An image (a panel, an icon): the sprite's picture times the colour, or a plain rectangle of the
// colour when the sprite is missing or has no picture.

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public Behaviour {
    ENGINE_CLASS(Image, Behaviour)
public:
    Ref<Sprite> sprite;
    Color color = Color::white();
    ENGINE_FIELDS(sprite, color)
};

}  // namespace engine
