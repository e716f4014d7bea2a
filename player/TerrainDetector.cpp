/*
 * Turns a world position into an alpha map texel, reads that texel's layer weights and picks the
 * name of the strongest. GetLayerName() builds on GetTexture() and takes an empty result as the
 * sign that there is nothing to name. Neither keeps state between calls.
 */
#include "player/TerrainDetector.h"

#include <cmath>

#include "engine/terrain/terrain.h"

using namespace engine;

namespace {
// The texel of `offset` along an extent covered by `resolution` texels, inside the map.
int texel(float offset, float extent, int resolution) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    float t = std::nearbyint(extent != 0.0f ? offset / extent * static_cast<float>(resolution) : 0.0f);
    if (!(t >= 0.0f)) t = 0.0f;  // also NaN
    const float last = static_cast<float>(resolution - 1);
    // The far edge rounds to one past the last texel: 100 of 100 units on 512 texels gives 512,
    // lowered to 511. Limiting t while it is a float also keeps the cast below within int's range.
    if (t > last) t = last;
    return static_cast<int>(t);
}
}  // namespace

std::vector<float> TerrainDetector::GetTexture(Vector3 position, const Terrain& terrain) const {
    const TerrainData* data = terrain.terrainData.get();
    if (!data || data->alphamapLayers() == 0) return {};
    const Vector3 corner = terrain.getPosition();
    const int x = texel(position.x - corner.x, data->size.x, data->alphamapWidth());
    const int z = texel(position.z - corner.z, data->size.z, data->alphamapHeight());
    const Array3D<float> weights = data->getAlphamaps(x, z, 1, 1);
    std::vector<float> out(static_cast<size_t>(weights.layers()));
    for (int layer = 0; layer < weights.layers(); ++layer) out[static_cast<size_t>(layer)] = weights(0, 0, layer);
    return out;
}

std::string TerrainDetector::GetLayerName(Vector3 position, const Terrain& terrain) const {
    const std::vector<float> weights = GetTexture(position, terrain);
    if (weights.empty()) return {};
    size_t strongest = 0;
    for (size_t i = 1; i < weights.size(); ++i)
        if (weights[i] > weights[strongest]) strongest = i;
    // Non-empty weights already prove that terrainData is set.
    const Ref<TerrainLayer>& layer = terrain.terrainData->terrainLayers()[strongest];
    return layer ? layer->name() : std::string();
}
