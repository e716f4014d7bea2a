#pragma once
// The dismemberment system's enumerations.

#include <cstdint>

#include "engine/core/reflection.h"

namespace Quillmarsh::Rendvane {

struct Enums {
    Enums() = delete;

    // Which non-bone children below the renderer's root bone a character records, detaches and
    // restores: none, those that carry a renderer (the search goes on below one without), or all.
    enum class Children : int32_t { None = 0, Rendered = 1, All = 2 };

    // The list of the component that an effect sub-module was added to.
    enum class ModuleType : int32_t { Cut = 0, Explosion = 1, Ragdoll = 2 };

    // The physics sub-module's collider kind for created pieces.
    enum class Collider : int32_t { None = 0, Box = 1, Capsule = 2, Mesh = 3, Automatic = 4 };
    // Its collider for meshes past the vertex limit of Automatic.
    enum class FallbackCollider : int32_t { Box = 0, Capsule = 1 };

    // The particle sub-module's effect entries: what the template is, where explosion effects
    // appear, how explosion and cut effects turn, and what cut effects follow.
    enum class SpawnType : int32_t { ParticleSystem = 0, SceneObject = 1 };
    enum class ParticlePositionExpl : int32_t { Center = 0, Method = 1, Parts = 2 };
    enum class ParticleRotationExpl : int32_t { Default = 0, Method = 1, Random = 2 };
    enum class ParticleRotationCut : int32_t { CutDirection = 0, Default = 1, Method = 2, Random = 3 };
    enum class ParticleSetParent : int32_t { None = 0, Both = 1, Character = 2, DetachedPart = 3 };
};

}  // namespace Quillmarsh::Rendvane

ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::Children, None, Rendered, All)
ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::ModuleType, Cut, Explosion, Ragdoll)
ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::Collider, None, Box, Capsule, Mesh, Automatic)
ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::FallbackCollider, Box, Capsule)
ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::SpawnType, ParticleSystem, SceneObject)
ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::ParticlePositionExpl, Center, Method, Parts)
ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::ParticleRotationExpl, Default, Method, Random)
ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::ParticleRotationCut, CutDirection, Default, Method, Random)
ENGINE_ENUM_NAMES(Quillmarsh::Rendvane::Enums::ParticleSetParent, None, Both, Character, DetachedPart)
