#pragma once
// Saves a terrain's editable content into a snapshot asset and restores it, part by part. Placed next
// to a terrain and called from tools; nothing in the game calls it.

#include "engine/runtime/script_behaviour.h"
#include "engine/terrain/terrain.h"
#include "shared/utility/SO_TerrainStorage.h"

namespace Quillmarsh::Shared::Utility {

class QMTerrainStorage : public engine::ScriptBehaviour {
    ENGINE_CLASS(QMTerrainStorage, engine::ScriptBehaviour)
public:
    engine::Ref<engine::Terrain> terrain;
    // The parts to save and restore.
    bool heights = true;
    bool textures = true;
    bool details = true;
    bool trees = true;
    engine::Ref<SO_TerrainStorage> _TerrainStorage;
    ENGINE_FIELDS(terrain, heights, textures, details, trees, _TerrainStorage)

    // Replaces the asset's snapshot by a new one of the chosen parts (parts not chosen now are not
    // kept from an earlier one). Nothing without a terrain; a warning without an asset.
    void SeralizeTerrain();
    // Restores the chosen parts from the asset's snapshot. Nothing without a terrain or a snapshot.
    void SetTerrainData();
};

}  // namespace Quillmarsh::Shared::Utility
