#pragma once
// An image showing a sprite; without a sprite it shows a plain rectangle.

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public Behaviour {
    ENGINE_CLASS(Image, Behaviour)
public:
    Ref<Sprite> sprite;
    ENGINE_FIELDS(sprite)
};

}  // namespace engine
