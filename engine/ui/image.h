#pragma once
// An image showing a sprite, tinted by a colour. Without a sprite it shows a plain rectangle.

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
