#pragma once
// A sprite: a named picture for images and icons. As an asset file:
// { "type": "Sprite", "name": "Medkit", "fields": {"texture": "@textures/medkit.png"} }; a sprite
// without a texture is its name only.

#include <string>

#include "engine/core/data_asset.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite : public DataAsset {
    ENGINE_CLASS(Sprite, DataAsset)
public:
    Ref<Texture> texture;
    ENGINE_FIELDS(texture)

    // A new sprite asset with this name.
    static Sprite& create(std::string name);
};

}  // namespace engine
