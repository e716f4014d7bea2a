#pragma once
// Mesh builds and queries over the source mesh: the remaining body's and a ragdoll limb's rebuild from
// a vertex selection, the posing of a chunk as the character stands, and the edit-time queries a
// cut-data bake is built from (each of those runs one job on the job system and waits for it).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "dismemberment/ExecutionCutClass.h"
#include "dismemberment/MeshDataClass.h"
#include "dismemberment/ChunkClass.h"
#include "dismemberment/MeshNativeDataClass.h"

namespace Quillmarsh::Rendvane {

class MeshCutJobs {
public:
    MeshCutJobs() = delete;

    // Builds `mesh` (overwritten in place) from the source snapshot and a vertex selection, splitting
    // no triangle: the kept vertices are the selection's newIndexes followed by every cap's sew
    // vertices, cap by cap; a vertex's place in that list is its new index. Every sew vertex of a cap
    // with a non-empty ring moves to the ring's centre (the mean of ring elements 0, n/4, 2n/4, 3n/4).
    // Sub-mesh j keeps the source triangles of sub-mesh j whose three vertices are all kept (winding
    // and order kept), one triangle-mapping job per sub-mesh on the job system, all waited for
    // together; one more last sub-mesh holds every cap's triangles. `bakedMesh` gives the sub-mesh
    // count and, when `baked`, the positions, normals and tangents; the texture coordinates and bone
    // weights always come from the snapshot. A stream that is empty in its source stays empty and a
    // stream shorter than the vertices gives zeros for the missing ones. The mesh takes 32-bit indexes
    // when more than 65,535 vertices are kept.
    //
    // Returns false, leaving `mesh` untouched, when a cap triangle names a vertex that is not kept (the
    // selection and its caps do not match) or the selection names a vertex the source lacks; the check
    // runs before any job is scheduled. `cutCenters` receives one centre per cap with a non-empty
    // ring, in cap order: in world space through `smrTransform` on success, in the renderer's local
    // space on failure. Runs on the main thread and returns when the mesh is complete.
    static bool IndexesSnapshotCut(const engine::Transform& smrTransform, const MeshDataClass& meshDataClass,
                                   MeshNativeDataClass& meshNativeDataClass, const engine::Mesh& bakedMesh,
                                   const ExecutionCutClass& executionCutClass, engine::Mesh& mesh, bool baked,
                                   std::vector<engine::Vector3>& cutCenters);

    // Splits `indexes` by the plane through `cutPoint` with normal `planeNormal` (both world space;
    // `transform` carries them into the space of `bakedMesh`). A vertex on the plane is on the non-cut
    // side; an index beyond the vertex count is in neither list. Both lists keep the order of `indexes`.
    static void GetVerticesCutSides(const std::vector<int32_t>& indexes, const engine::Mesh& bakedMesh,
                                    engine::Vector3 cutPoint, engine::Vector3 planeNormal,
                                    const engine::Transform& transform, std::vector<int32_t>& indexesOnCutSide,
                                    std::vector<int32_t>& indexesOnNonCutSide);
    // The distinct non-cut-side vertices adjacent to cut-side ones, in first-seen order (cut-side
    // vertices in order, each one's neighbours in their order).
    static void GetDirectConnections(const std::vector<int32_t>& indexesCut, const std::vector<int32_t>& indexesNonCut,
                                     const std::unordered_map<int32_t, std::vector<int32_t>>& adjacencyList,
                                     std::vector<int32_t>& connectionsCut);
    // Every index of the source mesh (the record's index list) that is not in `indexes`, ascending.
    static std::vector<int32_t> GetOppositeIndexes(const MeshNativeDataClass& meshNativeDataClass,
                                                   const std::vector<int32_t>& indexes);
    // The bone indexes with a weight above 0 on the given vertices, in first-seen order (vertices in
    // order, influences 0 to 3). Vertices beyond the mesh's bone weights are passed over.
    static std::vector<int32_t> GetInfluencingBones(const engine::Mesh& mesh, const std::vector<int32_t>& vertexIndexes);

    // Poses the chunk as the character stands and caps it. `bakedVertices` are the posed positions of
    // the character's mesh (source numbering, the space of `smrTransform`). Each cap's centre is the
    // mean of four ring vertices spread over the ring, its sew vertices move there, and
    // chunkClass.cutCenters receives the centres in world space (zero for an empty ring).
    // chunkClass.mesh is replaced by the capped mesh; the mesh it replaces is destroyed. Runs on the
    // calling thread.
    static void IndexesSnapshotExplosion(const engine::Transform& smrTransform, ChunkClass& chunkClass,
                                         const std::vector<engine::Vector3>& bakedVertices);
};

}  // namespace Quillmarsh::Rendvane
