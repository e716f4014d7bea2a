/*
 * Turns a clone of the character into the limb that was cut off and lets it fall as a ragdoll.
 * ExecuteRagdollSubModule swaps in the cut mesh, strips the skeleton down to the limb, hands the
 * remaining bones to RagdollUtility and records the result as a part entry. The indexes in
 * cutIndexClass are positions in the clone renderer's bone array.
 */
#include "dismemberment/submodules/SubModuleCutRagdoll.h"

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "dismemberment/RagdollUtility.h"
#include "dismemberment/RendBone.h"
#include "dismemberment/RendMultiCut.h"
#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

using engine::Ref;
using engine::Transform;

std::string SubModuleCutRagdoll::ModuleName() const { return "Sub Ragdoll"; }
std::string SubModuleCutRagdoll::ModuleInfo() const {
    return "Creates ragdolls for cutted bones. Requires the initialized Ragdoll module.";
}
int32_t SubModuleCutRagdoll::imageIndex() const { return 5; }

void SubModuleCutRagdoll::ExecuteRagdollSubModule(engine::GameObject& detachedObject, const Ref<engine::Mesh>& mesh,
                                                  const CutIndexClass& cutIndexClass, const BonesClass& bonesClass,
                                                  std::vector<engine::Vector3>& cutCenters,
                                                  SubModuleClass& subModuleClass, RendMultiCut& rendMultiCut) {
    const Ref<engine::SkinnedMeshRenderer> smr = detachedObject.getComponentInChildren<engine::SkinnedMeshRenderer>();
    if (!smr) return;
    smr->sharedMesh = mesh;
    const std::vector<Ref<Transform>> bones = smr->bones;
    // Gives null for an index outside the array, such as -1, or 20 with 20 bones, so the loops
    // below skip it.
    auto boneAt = [&](int32_t index) -> Transform* {
        return index >= 0 && static_cast<size_t>(index) < bones.size() ? bones[static_cast<size_t>(index)].get() : nullptr;
    };
    Transform* newRoot = boneAt(cutIndexClass.detachedParent);
    if (!newRoot) return;

    for (const int32_t index : cutIndexClass.nonActiveBones)
        if (Transform* bone = boneAt(index))
            if (const Ref<engine::Collider> collider = bone->gameObject().getComponent<engine::Collider>())
                engine::destroy(collider);
    for (const int32_t index : cutIndexClass.RemovableChildren)
        if (Transform* bone = boneAt(index)) engine::destroy(bone->gameObject());
    // Has to come before the old root bone is destroyed below: destroying an object takes its
    // children with it, and the limb would go too.
    newRoot->setParent(&detachedObject.transform(), true);
    // The joint to the bone the limb was cut from would hold the limb to the world once that bone goes.
    for (const Ref<engine::Joint>& joint : newRoot->gameObject().getComponents<engine::Joint>()) {
        const engine::Rigidbody* connected = joint ? joint->connectedBody().get() : nullptr;
        // A joint to a body within the limb stays. One without a connected body goes as well,
        // since it would pin the limb to the world.
        if (!connected || !connected->transform().isChildOf(*newRoot)) engine::destroy(joint);
    }
    if (smr->rootBone.get() != newRoot) {
        if (smr->rootBone) engine::destroy(smr->rootBone->gameObject());
        smr->rootBone.reset(newRoot);
    }

    std::vector<Ref<RendBone>> limbBones;
    for (const Ref<RendBone>& bone : newRoot->gameObject().getComponentsInChildren<RendBone>()) {
        // Destroyed bones stay in the hierarchy until the end of the frame, so those already
        // marked are kept out of the ragdoll here.
        if (!bone || bone->gameObject().isDestroyPending()) continue;
        if (bone->_rigidbody) {
            bone->_rigidbody->setDrag(drag);
            bone->_rigidbody->setAngularDrag(angularDrag);
        }
        bone->_rendMultiCut.reset(&rendMultiCut);
        limbBones.push_back(bone);
    }
    const Rendvane* rendvane = _rendvane.get();
    RagdollUtility::ToggleRagdoll(limbBones, true, rendvane ? rendvane->smr.get() : nullptr,
                                  rendvane && rendvane->updateWhenOffscreenDefault);

    SubModuleObjectClass part;
    part.obj.reset(&smr->gameObject());
    part.mesh = mesh;
    part.renderer = smr;
    part.cutCenters = cutCenters;
    const RendBone* cutBone = bonesClass.rendBone.get();
    // Mass and tag come from the bone in bonesClass. Without that bone the part gets mass 1 and
    // BoneTag::All; a bone without a rigid body still passes on its tag.
    part.mass = cutBone && cutBone->_rigidbody ? cutBone->_rigidbody->mass() : 1.0f;
    part.boneTag = cutBone ? cutBone->boneTag : BoneTag::All;
    subModuleClass.subModuleObjectClasses.push_back(std::move(part));
}

}  // namespace Quillmarsh::Rendvane
