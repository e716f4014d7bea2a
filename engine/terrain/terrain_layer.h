#pragma once
// A texture layer painted onto a terrain; the terrain's alpha maps hold one weight per layer. As an
// asset file: { "type": "TerrainLayer", "name": "Grass" }.

#include "engine/core/data_asset.h"

namespace engine {

class TerrainLayer : public DataAsset {
    ENGINE_CLASS(TerrainLayer, DataAsset)
public:
    static TerrainLayer& create(std::string name);
};

}  // namespace engine
