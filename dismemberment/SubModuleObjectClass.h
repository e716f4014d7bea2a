#pragma once
// One part object created by an execution, as the effect sub-modules receive it.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "engine/render/renderer.h"
#include "dismemberment/BoneTag.h"

namespace Quillmarsh::Rendvane {

struct SubModuleObjectClass {
    // World centres of the part's caps.
    std::vector<engine::Vector3> cutCenters;
    // World centre of the part's mesh bounds (explosion chunks).
    engine::Vector3 centerPosition;
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::Mesh> mesh;
    // When the part has one.
    engine::Ref<engine::Renderer> renderer;
    BoneTag boneTag = BoneTag::All;
    // What the physics sub-module applies to the part.
    engine::Vector3 force;
    float mass = 1.0f;
    engine::Vector3 boundsSize;
};

}  // namespace Quillmarsh::Rendvane
