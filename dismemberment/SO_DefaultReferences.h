#pragma once
// Default references for setting up characters. Only the part template is read at run time: each
// component and sub-module carries its own materials, physic material and effects.

#include "engine/core/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physic_material.h"
#include "engine/render/material.h"

namespace Quillmarsh::Rendvane {

class SO_DefaultReferences : public engine::DataAsset {
    ENGINE_CLASS(SO_DefaultReferences, engine::DataAsset)
public:
    engine::Ref<engine::Material> cutMaterial;
    engine::Ref<engine::Material> cutMaterialStatic;
    engine::Ref<engine::PhysicMaterial> physicMaterial;
    // The template of the shared part pool: a mesh filter, a mesh renderer, a RendPoolable and a
    // RendTags.
    engine::Ref<engine::GameObject> pooledMesh;
    engine::Ref<engine::Material> skinnedDecal;
    engine::Ref<engine::Material> uvTransformation;
    engine::Ref<engine::ParticleSystem> cutParticle;
    engine::Ref<engine::ParticleSystem> explosionParticle;
    ENGINE_FIELDS(cutMaterial, cutMaterialStatic, physicMaterial, pooledMesh, skinnedDecal, uvTransformation,
                  cutParticle, explosionParticle)
};

}  // namespace Quillmarsh::Rendvane
