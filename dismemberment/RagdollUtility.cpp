/*
 * Switches bones between simulated and kinematic, and turns a limb selection into a separate
 * ragdoll copy. A cut builds the limb mesh in the bone's slot, derives the cut position and
 * direction from it, clones renderer and skeleton, and last hands clone, mesh and centres to the
 * sub-module. The mesh comes first so that a failed build ends the cut before a clone is made.
 */
#include "dismemberment/RagdollUtility.h"

#include "engine/core/scene.h"
#include "engine/scene/instantiate.h"
#include "dismemberment/CutUtility.h"
#include "dismemberment/MeshCutJobs.h"
#include "dismemberment/RendBone.h"
#include "dismemberment/RendMultiCut.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/submodules/SubModuleCutRagdoll.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

void RagdollUtility::ToggleRagdoll(std::span<const Ref<RendBone>> rendBones, bool active,
                                   engine::SkinnedMeshRenderer* smr, bool updateWhenOffscreenDefault) {
    for (const Ref<RendBone>& bone : rendBones) {
        engine::Rigidbody* body = bone ? bone->_rigidbody.get() : nullptr;
        if (!body) continue;
        body->setKinematic(!active);
        if (active) {
            body->setVelocity(engine::Vector3::zero());
            body->setAngularVelocity(engine::Vector3::zero());
        }
    }
    // A default of true keeps the flag on after switching off; otherwise the flag follows active.
    if (smr) smr->updateWhenOffscreen = active || updateWhenOffscreenDefault;
}

bool RagdollUtility::ExecuteRagdollCut(Rendvane& _rendvane, SubModuleCutRagdoll& moduleCutRagdoll, BonesClass& bonesClass,
                                       const CutIndexClass& cutIndexClass, const ExecutionCutClass& executionCutClass,
                                       SubModuleClass& subModuleClass, const std::vector<engine::Vector3>& /*bakedVertices*/,
                                       RendMultiCut*& rendMultiCut) {
    // Stays null on every false return, since it is set only once the copy exists.
    rendMultiCut = nullptr;
    engine::SkinnedMeshRenderer* smr = _rendvane.smr.get();
    if (!smr || !smr->rootBone || !_rendvane.storage || !_rendvane.originalMesh || !bonesClass.bone ||
        cutIndexClass.cutIndex < 0)
        return false;
    auto& slots = bonesClass.indexesStorageClass.cutMeshes;
    const auto slot = static_cast<size_t>(cutIndexClass.cutIndex);
    // Slots grow on demand: cut index 3 with two slots resizes to four, the new ones empty.
    if (slots.size() <= slot) slots.resize(slot + 1);
    if (slots[slot]) slots[slot]->clear();
    else slots[slot] = engine::Mesh::create(_rendvane.gameObject().name() + " - " + bonesClass.bone->name() + " Ragdoll");
    engine::Mesh& mesh = *slots[slot];

    std::vector<engine::Vector3> cutCenters;
    // With baked false, originalMesh supplies only the sub-mesh count; the vertex streams come
    // from the stored snapshot.
    if (!MeshCutJobs::IndexesSnapshotCut(smr->transform(), _rendvane.storage->meshDataClass,
                                         _rendvane.meshNativeDataClass, *_rendvane.originalMesh, executionCutClass, mesh,
                                         false, cutCenters))
        return false;
    subModuleClass.cutPosition = cutCenters.empty() ? engine::Vector3::zero() : cutCenters.back();
    // The direction below is computed from the bounds centre, so the bounds must match the rebuilt
    // mesh first.
    mesh.recalculateBounds();
    subModuleClass.cutDirection = CutUtility::GetCutDirection(smr->transform(), mesh.bounds().center, subModuleClass.cutPosition);
    subModuleClass.subRagdoll = true;

    const std::string name = _rendvane.gameObject().name() + " - " + bonesClass.bone->name() + " - " +
                             std::to_string(cutIndexClass.cutIndex) + " - Ragdoll";
    const Ref<GameObject> copy = CreateRagdollObject(*smr, name);
    if (!copy) return false;
    RendMultiCut& root = copy->addComponent<RendMultiCut>();
    root._rendvane.reset(&_rendvane);
    root.status = MultiCutStatus::Ragdoll;
    root.bakedMesh = _rendvane.bakedMesh;
    rendMultiCut = &root;
    moduleCutRagdoll.ExecuteRagdollSubModule(*copy, slots[slot], cutIndexClass, bonesClass, cutCenters, subModuleClass,
                                             root);
    return true;
}

Ref<GameObject> RagdollUtility::CreateRagdollObject(engine::SkinnedMeshRenderer& smr, const std::string& objName) {
    Transform* rootBone = smr.rootBone.get();
    if (!rootBone) return {};
    Transform& rendererTransform = smr.transform();
    // Both parents are read before any move, because the moves below replace them.
    Transform* rendererParent = rendererTransform.parent();
    Transform* rootBoneParent = rootBone->parent();

    GameObject& holder = GameObject::create("Ragdoll Holder", smr.gameObject().scene());
    holder.transform().setPositionAndRotation(rendererTransform.position(), rendererTransform.rotation());
    // Cloning one holder that contains both lets the cloned renderer refer to the cloned bones;
    // cloned alone, it would keep pointing at the originals.
    rendererTransform.setParent(&holder.transform(), true);
    rootBone->setParent(&holder.transform(), true);

    Ref<GameObject> clone = engine::instantiate(Ref<GameObject>(&holder));
    if (clone) clone->setName(objName);

    // The originals go back even when cloning failed, and before the holder is destroyed, since
    // destroying it takes its children along.
    rendererTransform.setParent(rendererParent, true);
    rootBone->setParent(rootBoneParent, true);
    engine::destroy(holder);
    return clone;
}

}  // namespace Quillmarsh::Rendvane
