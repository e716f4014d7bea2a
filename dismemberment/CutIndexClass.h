#pragma once
// One cut position of a bone, precomputed before run time. Every index list holds source indexes
// (vertices of the source mesh snapshot); sew triangle lists hold three indexes per triangle.
//
// The ring (`cutIndexesParentSide`) belongs to both sides. Two precomputed caps are built on it: one
// closes the part cut off here (`sewIndexesParentSide`, `sewTrianglesParentSide`), the other the
// remaining body (`sewIndexesForParent`, `sewTrianglesForParent`). A cap's sew vertices are moved to
// the centre of the ring when a mesh is built, so its triangles close the hole.

#include <cstdint>
#include <vector>

#include "engine/core/reflection.h"
#include "dismemberment/CutIndexChildClass.h"

namespace Quillmarsh::Rendvane {

struct CutIndexClass {
    // Equal to the element's index in the bone's cut list; 0 is the joint with the parent bone.
    int32_t cutIndex = 0;
    // Every vertex on the far side: the rest of this bone and everything below it.
    std::vector<int32_t> indexesCutSide;
    // Every vertex on the near side. Not read at run time.
    std::vector<int32_t> indexesParentSide;
    // The complement of indexesParentSide over the whole mesh: removed from the remaining body.
    std::vector<int32_t> oppositeParentIndexes;
    // The vertices of the chunk that begins at this cut.
    std::vector<int32_t> chunkIndexes;
    // Averaged in the current pose to find the cut nearest to a hit.
    std::vector<int32_t> chunkAverageIndexes;
    int32_t boneIndex = 0;  // not read at run time
    // Index in the renderer's bone array of the root bone of a ragdoll copy cut off here.
    int32_t detachedParent = 0;
    std::vector<int32_t> activeBones;  // not read at run time
    // Bone-array indexes whose colliders / objects are removed from a ragdoll copy cut off here.
    std::vector<int32_t> nonActiveBones;
    std::vector<int32_t> RemovableChildren;
    // Caps toward each child bone at the far end of this cut's chunk.
    std::vector<CutIndexChildClass> cutIndexChildClasses;
    // The ring of this cut.
    std::vector<int32_t> cutIndexesParentSide;
    // The cap of the part cut off here.
    std::vector<int32_t> sewIndexesParentSide;
    std::vector<int32_t> sewTrianglesParentSide;
    // The cap of the remaining body.
    std::vector<int32_t> sewIndexesForParent;
    std::vector<int32_t> sewTrianglesForParent;
};

ENGINE_RECORD_FIELDS(CutIndexClass, cutIndex, indexesCutSide, indexesParentSide, oppositeParentIndexes, chunkIndexes,
                     chunkAverageIndexes, boneIndex, detachedParent, activeBones, nonActiveBones, RemovableChildren,
                     cutIndexChildClasses, cutIndexesParentSide, sewIndexesParentSide, sewTrianglesParentSide,
                     sewIndexesForParent, sewTrianglesForParent)

}  // namespace Quillmarsh::Rendvane
