/*
 * Passes the terrain and the four part switches to the snapshot held by the storage asset, one way
 * to save and the other to restore.
 */
#include "shared/utility/QMTerrainStorage.h"

#include "engine/core/log.h"

namespace Quillmarsh::Shared::Utility {

void QMTerrainStorage::SeralizeTerrain() {
    if (!terrain) return;
    if (!_TerrainStorage) {
        engine::Log::warning("QMTerrainStorage on '" + gameObject().name() + "' has no storage asset to save into");
        return;
    }
    // The new snapshot takes the old one's place before it is filled.
    _TerrainStorage->serializedTerrain = std::make_unique<Tools::SerializableTerrain>();
    _TerrainStorage->serializedTerrain->SerializeTerrain(*terrain, heights, textures, details, trees);
}

void QMTerrainStorage::SetTerrainData() {
    if (!terrain || !_TerrainStorage || !_TerrainStorage->serializedTerrain) return;
    _TerrainStorage->serializedTerrain->SetTerrainData(*terrain, heights, textures, details, trees);
}

}  // namespace Quillmarsh::Shared::Utility
