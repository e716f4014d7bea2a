#pragma once
// Bone-hierarchy queries. GetChildren serves the running game; the others are the edit-time queries a
// cut-data bake is built from. Lists of records hold pointers into the lists given, valid while those
// lists are unchanged.

#include <vector>

#include "engine/core/transform.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "dismemberment/BonesClass.h"
#include "dismemberment/BonesStorageClass.h"
#include "dismemberment/Enums.h"
#include "dismemberment/TransformSet.h"

namespace Quillmarsh::Rendvane {

class BonesUtility {
public:
    BonesUtility() = delete;

    // The non-bone children below `bone` that follow it, in walk order: a child whose subtree holds a
    // renderer bone is walked in turn; any other child is taken whole (All), or taken when it carries
    // a renderer and walked in turn when it carries none (Rendered). Empty for None or no bone.
    static std::vector<engine::Ref<engine::Transform>> GetChildren(const TransformSet& smrBones,
                                                                   const engine::Transform* bone,
                                                                   Enums::Children childrenEnum);

    // The given bones in the depth-first order of the active transforms under the first bone's root.
    static std::vector<engine::Ref<engine::Transform>> GetOrderedBones(
        const std::vector<engine::Ref<engine::Transform>>& bones);
    // Every bone of `bones` below `parentBone`, in depth-first order, each once.
    static std::vector<engine::Ref<engine::Transform>> GetAllChildBones(
        const engine::Transform& parentBone, const std::vector<engine::Ref<engine::Transform>>& bones);
    static void CollectChildBonesRecursive(std::vector<engine::Ref<engine::Transform>>& result,
                                           const engine::Transform& parent,
                                           const std::vector<engine::Ref<engine::Transform>>& bones);
    // The records of GetAllChildBones, in that order.
    static std::vector<BonesClass*> GetAllChildBoneClasses(const engine::Transform& parentBone,
                                                           const std::vector<engine::Ref<engine::Transform>>& bones,
                                                           std::vector<BonesClass>& bonesClasses);
    // The records (in record order) whose bone is in `bones`.
    static std::vector<BonesClass*> GetFirstChildBoneClasses(const std::vector<engine::Ref<engine::Transform>>& bones,
                                                             std::vector<BonesClass>& bonesClasses);
    // The stored records (in record order) named after a bone in `bones`.
    static std::vector<BonesStorageClass*> GetFirstChildBoneStorageClasses(
        const std::vector<engine::Ref<engine::Transform>>& bones, std::vector<BonesStorageClass>& bonesClasses);
    // The direct children of `parentBone` that are bones of the renderer.
    static std::vector<engine::Ref<engine::Transform>> GetDirectChildBones(const engine::Transform& parentBone,
                                                                           const engine::SkinnedMeshRenderer& smr);
    // The nearest ancestor of `bone` that is in `bones`, or null.
    static engine::Transform* GetFirstParentBone(const engine::Transform& bone,
                                                 const std::vector<engine::Ref<engine::Transform>>& bones);
    // The bones of `boneChildren` (their order, each once) whose nearest ancestor among them is
    // `parentBone`.
    static std::vector<engine::Ref<engine::Transform>> GetDirectBoneChildrenSel(
        const engine::Transform& parentBone, const std::vector<engine::Ref<engine::Transform>>& boneChildren);
    // Walks up from `child` at most 9 - depth steps: false at the top or at another bone of
    // `boneChildren`, true at `parentBone`.
    static bool IsDirectChild(const engine::Transform& parentBone,
                              const std::vector<engine::Ref<engine::Transform>>& boneChildren,
                              const engine::Transform& child, int depth);
    // More than one nearest child bone.
    static bool DetermineCentralBone(const BonesClass& bonesClass);
};

}  // namespace Quillmarsh::Rendvane
