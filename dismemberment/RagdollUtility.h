#pragma once
// Switching bone physics on and off, and the copy of a character that a limb cut off in ragdoll form
// is made from.

#include <span>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace Quillmarsh::Rendvane {

class RendBone;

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
    static engine::Ref<engine::GameObject> CreateRagdollObject(engine::SkinnedMeshRenderer& smr,
                                                               const std::string& objName);
};

}  // namespace Quillmarsh::Rendvane
