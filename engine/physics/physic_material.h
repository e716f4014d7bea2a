#pragma once
// Surface properties of colliders, shared as an asset. Data files:
//   { "type": "PhysicMaterial", "fields": { "friction": 0.6, "bounciness": 0 } }
// A collider without a material uses the defaults below. Where two surfaces touch, the solver uses the
// average of their frictions and the average of their bouncinesses.

#include "engine/core/data_asset.h"

namespace engine {

class PhysicMaterial : public DataAsset {
    ENGINE_CLASS(PhysicMaterial, DataAsset)
public:
    float friction = 0.6f;    // Coulomb friction coefficient [Limit: >= 0]; 0 slides freely
    float bounciness = 0.0f;  // share of the normal speed kept after an impact [Limit: 0..1]
    ENGINE_FIELDS(friction, bounciness)
};

}  // namespace engine
