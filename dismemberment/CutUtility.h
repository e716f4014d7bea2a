#pragma once
// The planner of a cut: which precomputed cut position a hit chooses, which chunks leave the body with
// it (respecting every earlier cut of the character), the vertex selection of the part cut off, the
// log of cuts on the remaining body, and the direction of the cut; and the part object of one chunk of
// a limb cut off in mesh form.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "dismemberment/BoneTag.h"
#include "dismemberment/BonesClass.h"
#include "dismemberment/BonesStorageClass.h"
#include "dismemberment/ChunkClass.h"
#include "dismemberment/ExecutionCutClass.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/SubModuleObjectClass.h"
#include "dismemberment/UsedBonesClass.h"

namespace Quillmarsh::Rendvane {

class RendMultiCut;

class CutUtility {
public:
    CutUtility() = delete;

    using Chunks = std::vector<std::shared_ptr<ChunkClass>>;

    // The index of the transform nearest to `position` by squared world distance; the first of equals
    // wins, destroyed entries are passed over, and an empty list yields 0.
    static int32_t FindNearestTransformIndex(const std::vector<engine::Ref<engine::Transform>>& transforms,
                                             engine::Vector3 position);

    // The cut index of the bone nearest to `position` (world space): each cut's centre is the mean of
    // the posed `vertices` (source numbering, renderer space) at its chunkAverageIndexes, carried to
    // world space through `smrTransform`. A bone with one cut index gives 0 at once; ties keep the
    // lower index; a cut with no averaged vertex has no centre and is never chosen; none gives 0.
    static int32_t GetCutIndex(const engine::Transform& smrTransform, const BonesStorageClass& bonesStorageClass,
                               const std::vector<engine::Vector3>& vertices, engine::Vector3 position);

    // The run-time chunks that leave the body when the bone is cut at `cutIndex`, and the part's
    // vertex selection with the caps of earlier cuts it meets, added to `executionCutClass`.
    // `boneAmount` is 1 plus the bones below the cut bone not cut before. Empty when nothing of the
    // bone is left beyond that point (the bone lies in a part cut off above it, or was cut before at
    // or above `cutIndex`). Nothing below the bone cut before: the bone's chunks come first, then its
    // child bones' chunks; otherwise the bone's own chunks come last.
    static Chunks AddBoneHierarchy(Rendvane& _rendvane, Rendvane::BonesClassPair bonesClassTuple,
                                   ExecutionCutClass& executionCutClass, int32_t cutIndex, int32_t& boneAmount);

    // Removes from the remaining body the caps (and their log entries) of earlier cuts at or below the
    // bone of `bonesClass`, last entry first.
    static void RemoveUsedChildren(std::vector<UsedBonesClass>& usedBonesClasses,
                                   ExecutionCutClass& centerExecutionCutClass, const BonesClass& bonesClass);

    // (boundsCenter carried to world space through `transform`) - cutCenter, safely normalised: zero
    // when its squared length is not above the smallest normal float.
    static engine::Vector3 GetCutDirection(const engine::Transform& transform, engine::Vector3 boundsCenter,
                                           engine::Vector3 cutCenter);

    // One chunk of a cut-off limb as a part object: the chunk posed by `bakedVertices` (the
    // character's posed positions, in the space of the skinned renderer's `transform`) and capped,
    // made into a part of the root's character named "<root> - <bone> - <cut index>", placed at
    // `transform`, and given a RendMesh routing to `rendMultiCut`. The record shares the chunk's cap
    // centres; its centre, force and mass keep their defaults.
    static SubModuleObjectClass CreateSubModuleObjectClass(RendMultiCut& rendMultiCut, ChunkClass& chunkClass,
                                                           const engine::Transform& transform,
                                                           const std::vector<engine::Vector3>& bakedVertices,
                                                           BoneTag boneTag);

private:
    // Chunks `cutIndex` to `usedCutIndex` - 1 (to the last when `usedCutIndex` is -1). With
    // `unionWithChunks` their vertices join the selection and, below an earlier cut, the last chunk's
    // caps toward the children named in `cuttedChildrenNames`.
    static void AddSameBoneHierarchy(ExecutionCutClass& executionCutClass, int32_t cutIndex,
                                     const BonesStorageClass& usedBonesStorageClass, int32_t usedCutIndex,
                                     const Chunks& chunkClasses, Chunks& chunkClassesNew, bool unionWithChunks,
                                     const std::vector<std::string>& cuttedChildrenNames);
    // The same from cut index 0, with the caps toward every child.
    static void AddChildBoneHierarchy(ExecutionCutClass& executionCutClass,
                                      const BonesStorageClass& usedBonesStorageClass, int32_t usedCutIndex,
                                      const Chunks& chunkClasses, Chunks& chunkClassesNew, bool unionWithChunks);
    static void AddChunks(ExecutionCutClass& executionCutClass, int32_t cutIndex,
                          const BonesStorageClass& usedBonesStorageClass, int32_t usedCutIndex,
                          const Chunks& chunkClasses, Chunks& chunkClassesNew, bool unionWithChunks,
                          const std::vector<std::string>* cuttedChildrenNames);
};

}  // namespace Quillmarsh::Rendvane
