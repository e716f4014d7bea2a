#pragma once
// The cut-ragdoll sub-module ("Sub Ragdoll"): its presence in a character's cut list makes a limb cut
// off with at least minimumBoneAmount bones fall as a ragdoll copy instead of as static chunks (the cut
// module looks it up, active or not). The copy is the character's renderer and skeleton cloned; this
// sub-module trims it to the limb and hands its bones to physics. The character's ragdoll must be
// prepared: the copied bones need their rigid bodies, colliders and joints. Its execute slots do
// nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "dismemberment/BonesClass.h"
#include "dismemberment/CutIndexClass.h"
#include "dismemberment/submodules/SubModuleBase.h"

namespace Quillmarsh::Rendvane {

class RendMultiCut;

class SubModuleCutRagdoll : public SubModuleBase {
    ENGINE_CLASS(SubModuleCutRagdoll, SubModuleBase)
public:
    // The fewest bones a cut-off part needs to become a ragdoll.
    int32_t minimumBoneAmount = 2;
    // Linear and angular drag of the limb's rigid bodies.
    float drag = 0.5f;
    float angularDrag = 1.5f;
    ENGINE_FIELDS(minimumBoneAmount, drag, angularDrag)

    std::string ModuleName() const override;
    std::string ModuleInfo() const override;
    int32_t imageIndex() const override;
    bool CompatibleExplosion() const override { return false; }
    bool CompatibleRagdoll() const override { return false; }
    void ExecuteModuleCut(SubModuleClass&) override {}
    void ExecuteModuleExplosion(SubModuleClass&) override {}
    void ExecuteModuleRagdoll(std::vector<engine::Ref<RendBone>>&) override {}

    // Trims the clone `detachedObject` to the limb cut at `cutIndexClass`: its first active skinned
    // renderer shows `mesh`; the bone at detachedParent becomes the root bone, under the clone's root,
    // without its joint to the bone it was cut from; the bones at RemovableChildren and the skeleton
    // above the new root go (their slots in the renderer's bone array read as null and skin at the bind
    // pose); the bones at nonActiveBones lose their colliders. Every active RendBone of the limb gets
    // the drags and points to `rendMultiCut`, and its rigid body starts simulating from rest. Appends
    // the limb's part entry to `subModuleClass`. Destructions take effect at the end of the frame.
    void ExecuteRagdollSubModule(engine::GameObject& detachedObject, const engine::Ref<engine::Mesh>& mesh,
                                 const CutIndexClass& cutIndexClass, const BonesClass& bonesClass,
                                 std::vector<engine::Vector3>& cutCenters, SubModuleClass& subModuleClass,
                                 RendMultiCut& rendMultiCut);
};

}  // namespace Quillmarsh::Rendvane
