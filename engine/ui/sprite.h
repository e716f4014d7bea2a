#pragma once
// A sprite: a named picture for images and icons. Headless, a sprite is its name; as an asset file:
// { "type": "Sprite", "name": "Medkit" }.

#include <string>

#include "engine/core/data_asset.h"

namespace engine {

class Sprite : public DataAsset {
    ENGINE_CLASS(Sprite, DataAsset)
public:
    // A new sprite asset with this name.
    static Sprite& create(std::string name);
};

}  // namespace engine
