/*
 * Copies a mesh into plain arrays and rebuilds a mesh from them. Both directions handle the
 * triangles twice, as one whole list and split by sub-mesh, and the rebuild lets the split have
 * the last word.
 */
#include "shared/utility/SerializableMesh.h"

#include <algorithm>
#include <numeric>

namespace Quillmarsh::Shared::Tools {

namespace {
constexpr size_t kMaxVertices16 = 65535;
}

void SerializableMesh::FillDataFromMesh(const engine::Mesh& mesh) {
    vertices = mesh.vertices();
    indexes.resize(vertices.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    normals = mesh.normals();
    tangents = mesh.tangents();
    uv = mesh.uv(0);
    triangles = mesh.triangles();
    subMeshCount = mesh.subMeshCount();
    // Entries are appended below, so refilling a used snapshot would otherwise keep the old
    // sub-meshes in front.
    subMeshTriangles.clear();
    for (int i = 0; i < subMeshCount; ++i) subMeshTriangles.push_back({mesh.getTriangles(i)});
    if (!mesh.bindposes().empty()) bindposes = mesh.bindposes();
}

engine::Ref<engine::Mesh> SerializableMesh::CreateMeshFromData() const {
    engine::Mesh& mesh = engine::Mesh::create();
    // 16-bit indexes cannot address more vertices than this.
    if (vertices.size() > kMaxVertices16) mesh.setIndexFormat(engine::IndexFormat::UInt32);
    // Vertices go in before the streams and triangles that refer to them.
    mesh.setVertices(vertices);
    mesh.setNormals(normals);
    mesh.setTangents(tangents);
    mesh.setUVs(0, std::span<const engine::Vector2>(uv));
    mesh.setBindposes(bindposes);
    if (!triangles.empty()) mesh.setTriangles(std::span<const int>(triangles));
    if (!subMeshTriangles.empty()) {
        mesh.setSubMeshCount(subMeshCount);
        // The smaller count keeps both sides in range: with subMeshCount 3 and two entries,
        // sub-meshes 0 and 1 are filled.
        const int filled = std::min(subMeshCount, static_cast<int32_t>(subMeshTriangles.size()));
        for (int i = 0; i < filled; ++i)
            mesh.setTriangles(std::span<const int>(subMeshTriangles[static_cast<size_t>(i)].triangles), i);
    }
    return engine::Ref<engine::Mesh>(&mesh);
}

}  // namespace Quillmarsh::Shared::Tools
