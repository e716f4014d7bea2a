/*
 * Creates a terrain layer through the asset store, names it and returns a reference.
 */
#include "engine/terrain/terrain_layer.h"

#include "engine/core/assets.h"

namespace engine {

TerrainLayer& TerrainLayer::create(std::string name) {
    TerrainLayer& l = AssetStore::create<TerrainLayer>();
    l.setName(std::move(name));
    return l;
}

}  // namespace engine
