#pragma once
// The data asset that holds a terrain snapshot (see QMTerrainStorage).

#include <memory>

#include "engine/core/data_asset.h"
#include "shared/utility/SerializableTerrain.h"

namespace Quillmarsh::Shared::Utility {

class SO_TerrainStorage : public engine::DataAsset {
    ENGINE_CLASS(SO_TerrainStorage, engine::DataAsset)
public:
    // None until the first save.
    std::unique_ptr<Tools::SerializableTerrain> serializedTerrain;
    ENGINE_FIELDS(serializedTerrain)
};

}  // namespace Quillmarsh::Shared::Utility
