#pragma once
// Reads which texture layers a terrain is painted with at a world position.
//
// The position maps onto the alpha map over the terrain's extent: x across its width, z across its
// height, each rounded to the nearest texel with halves going to the even neighbour (2.5 reads
// column 2, 3.5 column 4). Points beyond the terrain read its nearest edge texel. A terrain without
// data or without texture layers has no weights and no layer name.

#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace engine {
class Terrain;
}

class TerrainDetector {
public:
    // The weight of every texture layer at the position, in layer order; empty without layers.
    std::vector<float> GetTexture(engine::Vector3 position, const engine::Terrain& terrain) const;
    // The name of the layer with the greatest weight there (the first of equal ones; the first layer
    // when all weigh 0); empty without layers.
    std::string GetLayerName(engine::Vector3 position, const engine::Terrain& terrain) const;
};
