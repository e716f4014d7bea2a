#pragma once
// The project's own layer names as a data asset, installed once at boot before any scene loads (the
// scene loader resolves layer names as it reads):
//
//   { "type": "LayerSettingsAsset", "fields": { "layers": ["Enemy", "Ground", "Obstacle"] } }
//
// names layers 8, 9, 10, ... in order; an empty string leaves a layer unnamed. Layers 0 to 7 keep the
// engine's names ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI").

#include <string>
#include <vector>

#include "engine/core/data_asset.h"

namespace engine {

class LayerSettingsAsset : public DataAsset {
    ENGINE_CLASS(LayerSettingsAsset, DataAsset)
public:
    static constexpr int kFirstUserLayer = 8;
    static constexpr int kUserLayerCount = 24;  // layers 8 to 31

    std::vector<std::string> layers;  // the names of layers 8, 9, ...
    ENGINE_FIELDS(layers)

    // Gives layers 8 to 31 these names, replacing whatever they had (an empty list clears them).
    // Bad data is reported and left out: names past layer 31 (an error), and a name that another
    // layer has already (a warning; the later layer stays unnamed, since a name must find one layer).
    void install() const;
};

}  // namespace engine
