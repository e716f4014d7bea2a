#pragma once
// The argument that every active effect sub-module receives after a cut, an explosion or cut particles.
// Taken from a shared pool at the start of one execution and released at its end
// (ExecutionClassesUtility); a sub-module does not keep it beyond the call.

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "dismemberment/SubModuleObjectClass.h"

namespace Quillmarsh::Rendvane {

struct SubModuleClass {
    // World position of the cut (a cap centre of the cut-off part, or the position given).
    engine::Vector3 cutPosition;
    // Unit direction from the cut toward the cut-off part, or the direction given.
    engine::Vector3 cutDirection;
    // The blast position of an explosion.
    engine::Vector3 position;
    // The force of a cut; explosions give each part its own.
    engine::Vector3 force;
    // World centre of the exploding mesh.
    engine::Vector3 centerPosition;
    // The new root of a cut-off part, the character's object, or a part root's own object.
    engine::Ref<engine::GameObject> parent;
    // The non-bone children that left the character, then the static copies of its skinned children.
    std::vector<engine::Ref<engine::Transform>> children;
    // The remaining body's mesh after a cut, the baked mesh of an explosion.
    engine::Ref<engine::Mesh> centerMesh;
    // The cut-off part became a ragdoll copy.
    bool subRagdoll = false;
    // The execution runs on a part root.
    bool multiCut = false;
    std::vector<SubModuleObjectClass> subModuleObjectClasses;
    int32_t cuttedIndex = -1;
    // The cut bone, or the character's own transform for cut particles.
    engine::Ref<engine::Transform> centerBone;
};

}  // namespace Quillmarsh::Rendvane
