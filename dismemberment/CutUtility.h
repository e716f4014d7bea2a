#pragma once
// The planner of a cut (its operations beyond the nearest-bone search are built with the cut
// pipeline).

#include <cstdint>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "dismemberment/BoneTag.h"
#include "dismemberment/ChunkClass.h"
#include "dismemberment/SubModuleObjectClass.h"

namespace Quillmarsh::Rendvane {

class RendMultiCut;

class CutUtility {
public:
    CutUtility() = delete;

    // The index of the transform nearest to `position` by squared world distance; the first of equals
    // wins, destroyed entries are passed over, and an empty list yields 0.
    static int32_t FindNearestTransformIndex(const std::vector<engine::Ref<engine::Transform>>& transforms,
                                             engine::Vector3 position);

    // One chunk of a cut-off limb as a part object: the chunk posed by `bakedVertices` (the
    // character's posed positions, in the space of the skinned renderer's `transform`) and capped,
    // made into a part of the root's character named "<root> - <bone> - <cut index>", placed at
    // `transform`, and given a RendMesh routing to `rendMultiCut`. The record shares the chunk's cap
    // centres; its centre, force and mass keep their defaults.
    static SubModuleObjectClass CreateSubModuleObjectClass(RendMultiCut& rendMultiCut, ChunkClass& chunkClass,
                                                           const engine::Transform& transform,
                                                           const std::vector<engine::Vector3>& bakedVertices,
                                                           BoneTag boneTag);
};

}  // namespace Quillmarsh::Rendvane
