#pragma once
// Mesh queries over the source mesh. These are the edit-time queries a cut-data bake is built from;
// each runs one job on the job system and waits for it.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "dismemberment/MeshNativeDataClass.h"

namespace Quillmarsh::Rendvane {

class MeshCutJobs {
public:
    MeshCutJobs() = delete;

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
};

}  // namespace Quillmarsh::Rendvane
