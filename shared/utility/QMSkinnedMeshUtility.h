#pragma once
// Merging skinned meshes, each drawn by its own skinned mesh renderer, into one skinned mesh on one
// renderer with one bone list; and two bone queries. Nothing in the game calls these; they belong to
// the shared mesh toolkit.

#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace Quillmarsh::Shared::Utility {

class QMSkinnedMeshUtility {
public:
    QMSkinnedMeshUtility() = delete;

    // Combines the renderers' shared meshes, in list order, onto the skinned mesh renderer of rootObj
    // (one is added when it has none):
    // - vertices concatenated and moved into world space (one sub-mesh per source sub-mesh), with
    //   the first frame of each blend-shape name (its deltas moved with the vertices; a name met
    //   again in a later renderer is skipped); normals, tangents and bounds recomputed;
    // - bones and shared materials appended whole; the bone list keeps repeated bones, but weights
    //   and bind poses of a repeated bone point at its first occurrence;
    // - bind poses times each renderer's world-to-local matrix;
    // - the root bone from GetMostUpperRootBone.
    // Destroyed renderers and renderers without a mesh take no part. When the bone weights do not
    // match the combined vertices one to one (a mesh without bone weights among them), an error is
    // logged, nothing is assigned and the result is false. `saveMesh` has no effect.
    static bool CombineSkinnedMeshes(engine::GameObject& rootObj,
                                     const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& renderers,
                                     bool saveMesh);

    // The topmost bone of all the bones under the renderers' root bones (roots included): the first
    // one, in breadth-first order renderer after renderer, with no ancestor among them. Without any
    // root bone, GetMostUpperRootBoneLegacy.
    static engine::Ref<engine::Transform> GetMostUpperRootBone(
        const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& renderers);
    // The shallowest root bone among the renderers (the first on ties); a renderer without a root bone
    // counts as shallowest of all, so its empty root bone wins. None for an empty list.
    static engine::Ref<engine::Transform> GetMostUpperRootBoneLegacy(
        const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& renderers);

    // True when a bone named `boneName` (exactly) stands in any of the four slots of any bone weight
    // of the renderer's mesh, whatever that slot's weight.
    static bool DoesBoneHaveWeights(const engine::SkinnedMeshRenderer& smr, std::string_view boneName);

private:
    static bool CombineSkinnedMeshesInternal(engine::GameObject& rootObj,
                                             const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& renderers);
    static bool DoesBoneHaveWeightsInternal(const engine::SkinnedMeshRenderer& smr, std::string_view boneName);
    // The root, then the children of each listed bone in child order.
    static std::vector<engine::Transform*> GetBonesHierarchy(engine::Transform& root);
    // True when `other` is a strict ancestor of `bone`.
    static bool IsChildOf(const engine::Transform& bone, const engine::Transform& other);
};

}  // namespace Quillmarsh::Shared::Utility
