#pragma once
// Switching bone physics on and off, and the copy of a character that a limb cut off in ragdoll form
// is made from.

#include <span>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "dismemberment/BonesClass.h"
#include "dismemberment/CutIndexClass.h"
#include "dismemberment/ExecutionCutClass.h"
#include "dismemberment/SubModuleClass.h"

namespace Quillmarsh::Rendvane {

class RendBone;
class RendMultiCut;
class Rendvane;
class SubModuleCutRagdoll;

class RagdollUtility {
public:
    RagdollUtility() = delete;

    // On: every bone's rigid body becomes dynamic, then its velocities are zeroed (the engine ignores
    // velocity writes on kinematic bodies); then the renderer updates while off screen. Off: every
    // bone's rigid body becomes kinematic and the renderer's off-screen switch is set back to
    // `updateWhenOffscreenDefault`. Bones without a rigid body, and a missing renderer, are passed over.
    static void ToggleRagdoll(std::span<const engine::Ref<RendBone>> rendBones, bool active,
                              engine::SkinnedMeshRenderer* smr, bool updateWhenOffscreenDefault);

    // A clone named `objName` of the renderer's object together with the whole skeleton under its root
    // bone, every component included, in the current pose. References inside the clone point to the
    // cloned objects, so the copied renderer is driven by the copied bones; the clone wakes at once. The
    // originals go back under their parents (world pose kept; they become their parents' last
    // children). Null without a root bone.
    // The ragdoll copy of the limb cut at `bonesClass.bone`, cut index `cutIndexClass.cutIndex`: the
    // limb's mesh (built from `executionCutClass` into the bone's stored mesh slot of that cut index,
    // made once and rebuilt in place) on a clone of the character's renderer and skeleton named
    // "character - bone - index - Ragdoll", with a RendMultiCut (status Ragdoll) returned in
    // `rendMultiCut`, trimmed to the limb by `moduleCutRagdoll`. Fills the record's cutPosition (the
    // last cap centre), cutDirection, subRagdoll and its one part entry. False, with no copy made, when
    // the mesh cannot be built (the mesh slot then holds an emptied mesh) or the renderer has no root
    // bone. `bakedVertices` is not used.
    static bool ExecuteRagdollCut(Rendvane& _rendvane, SubModuleCutRagdoll& moduleCutRagdoll, BonesClass& bonesClass,
                                  const CutIndexClass& cutIndexClass, const ExecutionCutClass& executionCutClass,
                                  SubModuleClass& subModuleClass, const std::vector<engine::Vector3>& bakedVertices,
                                  RendMultiCut*& rendMultiCut);

    static engine::Ref<engine::GameObject> CreateRagdollObject(engine::SkinnedMeshRenderer& smr,
                                                               const std::string& objName);
};

}  // namespace Quillmarsh::Rendvane
