#pragma once
// Closes the open boundaries of a chunk with generated caps: one triangle fan per ring, around the
// ring's centre pushed slightly outwards, all fans joined to the chunk as one extra sub-mesh.

#include <vector>

#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "dismemberment/ChunkClass.h"

namespace Quillmarsh::Rendvane {

class StitchUtility {
public:
    StitchUtility() = delete;

    // A new mesh: the chunk mesh's sub-meshes followed by one sub-mesh holding a fan for every cap of
    // chunkClass.indexClasses whose ring is not empty, normals recomputed. `cutCenters` are the caps'
    // world centres (one per cap); `smrTransform` carries them into the chunk mesh's space. Each fan
    // faces away from a reference point inside the chunk: the first ring vertex of the other caps, or
    // the bounds centre for a chunk with fewer than two caps. The fans made on the way are destroyed.
    static engine::Ref<engine::Mesh> StitchCutMesh(const engine::Transform& smrTransform, const ChunkClass& chunkClass,
                                                   const std::vector<engine::Vector3>& cutCenters);

private:
    // One fan: vertex 0 the centre pushed 0.01 along the face direction, then the ring; its triangles
    // wound to face along `faceDirection` by a majority vote (a tie keeps the ring order).
    static engine::Ref<engine::Mesh> CreateStitchMesh(const std::vector<engine::Vector3>& stitchVertices,
                                                      engine::Vector3 centerVertex, engine::Vector3 faceDirection);
};

}  // namespace Quillmarsh::Rendvane
