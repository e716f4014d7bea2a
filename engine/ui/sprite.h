#pragma once
// A sprite: a named picture for images and icons. Headless, a sprite is its name (and an optional
// size); as an asset file: { "type": "Sprite", "name": "Medkit", "fields": { "size": [64, 64] } }.

#include "engine/core/data_asset.h"
#include "engine/math/vector.h"

namespace engine {

class Sprite : public DataAsset {
    ENGINE_CLASS(Sprite, DataAsset)
public:
    Vector2 size;  // pixels
    ENGINE_FIELDS(size)

    // A new sprite asset with this name.
    static Sprite& create(std::string name);
};

}  // namespace engine
