#pragma once
// Stateless mesh operations on the caller's thread: vertex and texture-coordinate lists, combining
// meshes (through the engine's combine, by plain concatenation, and grouped by material), vertex
// search within a radius, normal equalising and flipping, capsule fitting, world bounds of a combine
// entry, and moving, turning and scaling vertex lists and combine entries.
//
// Every operation that returns a mesh returns a new mesh in the asset store that the caller owns.
// Vertex lists belong to the caller; the list transforms change them in place. Nothing here logs.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/material.h"

namespace Quillmarsh::Shared::Utility {

class QMMeshUtility {
public:
    QMMeshUtility() = delete;

    // The mesh's vertex positions, in vertex order.
    static std::vector<engine::Vector3> CreateVertexList(const engine::Mesh& mesh);
    // The two-component coordinates of a texture channel; empty for a channel outside 0..7.
    static std::vector<engine::Vector2> CreateUVList(const engine::Mesh& mesh, int32_t channel);
    // Recomputes the normals (when `normals`), then the tangents, then the bounds.
    static void RecalculateMeshData(engine::Mesh& mesh, bool normals);

    // The engine's combine of every mesh's first sub-mesh (all vertices taken whole, no transform):
    // one sub-mesh with mergeSubmeshes, else one per mesh in order.
    static engine::Ref<engine::Mesh> CombineMeshes(std::span<const engine::Ref<engine::Mesh>> meshes,
                                                   bool mergeSubmeshes);

    // Groups the meshes by their material's name (exact text; groups in order of first appearance,
    // each keeping the first material of its name and the meshes in input order), merges each group
    // into one sub-mesh and combines the groups: sub-mesh i of combinedMesh goes with
    // combinedMaterials[i]. The lists are walked together by index.
    static void CombineAndPackMeshes(const std::vector<engine::Ref<engine::Material>>& materials,
                                     const std::vector<engine::Ref<engine::Mesh>>& meshes,
                                     std::vector<engine::Ref<engine::Material>>& combinedMaterials,
                                     engine::Ref<engine::Mesh>& combinedMesh);

    // Concatenates the vertex streams: one output sub-mesh per source sub-mesh, the first mesh's
    // first, indexes raised by the vertices before them. Normals, tangents and the texture channels
    // 0 and 1 are set when every mesh provides them (a shorter stream is left out); colours only when
    // every mesh has them. 16-bit indexes, or 32-bit beyond 65,535 vertices. Bounds recomputed.
    static engine::Ref<engine::Mesh> CombineMeshesManually(std::span<const engine::Ref<engine::Mesh>> meshes);
    // The same over combine entries, each mesh moved by its entry's matrix: positions as points,
    // normals and tangent directions as directions (tangent w copied), texture coordinates and
    // colours copied. Every sub-mesh of an entry's mesh is taken; its sub-mesh index is ignored.
    static engine::Ref<engine::Mesh> CombineMeshesManually(std::span<const engine::CombineInstance> combineInstances);

    // Combines the meshes of scene objects into `rootObj`, whose mesh renderer and mesh holder are
    // reused when present and added otherwise; always returns true. `saveMesh` has no effect.
    // With mergeSubMeshes: every sub-mesh of every object's mesh, moved into world space, becomes one
    // merged sub-mesh, drawn with the first object's materials. Without: each object that carries a
    // mesh renderer and a mesh holder with a mesh adds its mesh (first sub-mesh, world space) as a
    // sub-mesh, its materials, its bone weights and its bind poses times its world-to-local matrix.
    // Objects without a mesh are skipped.
    static bool CombineMeshes(engine::GameObject& rootObj, const std::vector<engine::Ref<engine::GameObject>>& objects,
                              bool mergeSubMeshes, bool saveMesh);

    // The vertices used by triangles within `radius` of `pivot` (mesh space; radius 0 finds only
    // vertices exactly on it), each once in the order first met, and the closest of them
    // (-1 when none; on equal distances the first met).
    static void GetIndexesInRadius(const engine::Mesh& mesh, engine::Vector3 pivot, float radius,
                                   std::vector<int32_t>& indexesInRadius, int32_t& closestIndex);

    // Vertices at exactly the same position get the plain mean of their normals (not re-normalised).
    // A mesh without one normal per vertex is left unchanged.
    static void EqualizeNormals(engine::Mesh& mesh);
    // Negates every normal and reverses the winding of every triangle.
    static void FlipNormals(engine::Mesh& mesh);

    // Fits the capsule to the mesh's own bounds: radius half the middle size, height the largest
    // size, centre the bounds' centre, direction Z when the Z size is strictly the largest, else Y
    // when the Y size is strictly above the X size, else X. An empty mesh gives radius and height 0.
    static void MatchCapsuleColliderToBounds(const engine::Mesh& mesh, engine::CapsuleCollider& capsuleCollider);

    // Axis-aligned box of the entry's mesh bounds moved by its matrix.
    static engine::Bounds GetBoundsWorldSpace(const engine::CombineInstance& combineInstance);
    // The corner center + extents.
    static engine::Vector3 PointFromBBox(engine::Vector3 center, engine::Vector3 extents);

    static void QMTranslateVertices(std::vector<engine::Vector3>& vertices, engine::Vector3 translation);
    // pivot + rotation * (v - pivot) for each vertex; `rotation` a unit quaternion.
    static void QMRotateVertices(std::vector<engine::Vector3>& vertices, engine::Quaternion rotation,
                                 engine::Vector3 pivot);
    // center + scaleFactor * (v - center), component by component.
    static void QMScaleVertices(std::vector<engine::Vector3>& vertices, engine::Vector3 scaleFactor,
                                engine::Vector3 center);

    // Combine-entry transforms apply after the entry's matrix (M * T) and do nothing for a neutral
    // argument: a zero translation or Euler rotation, a rotation within about 0.16 degrees of the
    // identity (its w above 0.999999), a scale of one.
    static void QMTranslateCombine(engine::CombineInstance& combineInstance, engine::Vector3 translation);
    static void QMRotateCombine(engine::CombineInstance& combineInstance, engine::Vector3 pivot,
                                engine::Quaternion rotation);
    static void QMRotateCombine(engine::CombineInstance& combineInstance, engine::Vector3 pivot,
                                engine::Vector3 eulerRotation);
    static void QMScaleCombine(engine::CombineInstance& combineInstance, engine::Vector3 pivot, engine::Vector3 size);

private:
    struct MaterialGroup {
        std::string name;
        engine::Ref<engine::Material> material;
        std::vector<engine::Ref<engine::Mesh>> meshes;
    };
    static std::vector<MaterialGroup> GroupByMaterialName(const std::vector<engine::Ref<engine::Material>>& materials,
                                                          const std::vector<engine::Ref<engine::Mesh>>& meshes);

    static engine::Ref<engine::Mesh> CombineMeshesInternal(std::span<const engine::Ref<engine::Mesh>> meshes,
                                                           bool mergeSubmeshes);
    static void CombineAndPackMeshesInternal(const std::vector<engine::Ref<engine::Material>>& materials,
                                             const std::vector<engine::Ref<engine::Mesh>>& meshes,
                                             std::vector<engine::Ref<engine::Material>>& combinedMaterials,
                                             engine::Ref<engine::Mesh>& combinedMesh);
    static engine::Ref<engine::Mesh> CombineMeshesManuallyInternal(std::span<const engine::Ref<engine::Mesh>> meshes);
    static engine::Ref<engine::Mesh> CombineMeshesManuallyInternal(
        std::span<const engine::CombineInstance> combineInstances);
    static void CombineMeshesMergeInternal(engine::GameObject& rootObj,
                                           const std::vector<engine::Ref<engine::GameObject>>& objects);
    static void CombineMeshesInternal(engine::GameObject& rootObj,
                                      const std::vector<engine::Ref<engine::GameObject>>& objects);
    static void GetIndexesInRadiusInternal(const engine::Mesh& mesh, engine::Vector3 pivot, float radius,
                                           std::vector<int32_t>& indexesInRadius, int32_t& closestIndex);
    static void EqualizeNormalsInternal(engine::Mesh& mesh);
    static void MatchCapsuleColliderToBoundsInternal(const engine::Mesh& mesh, engine::CapsuleCollider& capsuleCollider);
    static void FlipNormalsInternal(engine::Mesh& mesh);
    static engine::Bounds TransformBoundsToWorldInternal(const engine::Bounds& boundsLocal,
                                                         const engine::Matrix4x4& matrix);
};

}  // namespace Quillmarsh::Shared::Utility
