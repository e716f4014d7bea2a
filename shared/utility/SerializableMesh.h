#pragma once
// A persisted copy of a mesh's vertex streams, triangle lists, sub-mesh split and bind poses, stored
// inside data assets and turned back into live meshes at run time. The snapshot owns its arrays.
//
// A snapshot filled from a mesh keeps indexes, vertices and (when present) normals, tangents and uv
// the same length, holds exactly subMeshCount entries in subMeshTriangles, and has `triangles` equal
// to their concatenation. Other texture channels, colours, bone weights and blend shapes are not
// carried.

#include <cstdint>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"
#include "engine/mesh/mesh.h"
#include "shared/utility/SubMeshTriangles.h"

namespace Quillmarsh::Shared::Tools {

struct SerializableMesh {
    // For every stored vertex, its index in the source mesh (0..n-1 for a whole mesh).
    std::vector<int32_t> indexes;
    // Positions in the mesh's own space.
    std::vector<engine::Vector3> vertices;
    // One per vertex, or empty.
    std::vector<engine::Vector3> normals;
    // One per vertex as the mesh stores them, or empty.
    std::vector<engine::Vector4> tangents;
    // The whole triangle list, the sub-meshes' triangles one after the other.
    std::vector<int32_t> triangles;
    // One entry per sub-mesh, in sub-mesh order.
    std::vector<SubMeshTriangles> subMeshTriangles;
    // The first texture channel, one per vertex, or empty.
    std::vector<engine::Vector2> uv;
    // One per bone; empty for a mesh without bones.
    std::vector<engine::Matrix4x4> bindposes;
    int32_t subMeshCount = 0;

    // Copies `mesh` into this snapshot. Bind poses are copied only when the mesh has any; otherwise
    // the earlier ones stay. Used while baking.
    void FillDataFromMesh(const engine::Mesh& mesh);

    // A new mesh (in the asset store; the caller owns and destroys it) built from the arrays: empty
    // arrays give a mesh without that stream or without triangles. The whole `triangles` list forms
    // one sub-mesh; a non-empty subMeshTriangles then sets the sub-mesh count to subMeshCount and
    // fills the sub-meshes that have an entry (extra sub-meshes stay empty, extra entries are
    // ignored). The indexes are 16-bit, or 32-bit when there are more than 65,535 vertices.
    // Arrays that disagree with the vertex count (bad data) are refused by the mesh with a message.
    engine::Ref<engine::Mesh> CreateMeshFromData() const;
};

ENGINE_RECORD_FIELDS(SerializableMesh, indexes, vertices, normals, tangents, triangles, subMeshTriangles, uv, bindposes,
                     subMeshCount)

}  // namespace Quillmarsh::Shared::Tools
