#pragma once
// A list of impact particle effects for one kind of surface, as a data asset:
//
//   { "type": "ImpactEffects", "fields": { "ImpactHitEffects": [
//       { "asset": "prefabs/impact_dust.json", "component": "ParticleSystem" } ] } }

#include <vector>

#include "engine/core/data_asset.h"
#include "engine/particles/particle_system.h"

class ImpactEffects : public engine::DataAsset {
    ENGINE_CLASS(ImpactEffects, engine::DataAsset)
public:
    std::vector<engine::Ref<engine::ParticleSystem>> ImpactHitEffects;
    ENGINE_FIELDS(ImpactHitEffects)
};
