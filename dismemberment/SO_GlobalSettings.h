#pragma once
// Settings shared by every dismemberment component.
//
//   { "type": "SO_GlobalSettings", "fields": { "poolActive": true, "cutPreload": 25 } }

#include <cstdint>

#include "engine/core/data_asset.h"

namespace Quillmarsh::Rendvane {

class SO_GlobalSettings : public engine::DataAsset {
    ENGINE_CLASS(SO_GlobalSettings, engine::DataAsset)
public:
    // Parts and effects are taken from and returned to pools; off, they are created and destroyed.
    bool poolActive = true;
    // A stored setting only.
    bool hidePooledObjects = true;
    // Part objects the part pool holds after a component's set-up.
    int32_t cutPreload = 25;
    // Effect objects each effect pool holds after the particle sub-module's set-up.
    int32_t particlePreload = 5;
    ENGINE_FIELDS(poolActive, hidePooledObjects, cutPreload, particlePreload)

    // Back to the defaults above.
    void ResetValues();
};

}  // namespace Quillmarsh::Rendvane
