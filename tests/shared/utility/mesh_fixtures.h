#pragma once
// Small meshes for the mesh tests, built in code.

#include <vector>

#include "engine/mesh/mesh.h"

namespace shared_test {

// A mesh of `count` vertices along the X axis at height `y`, with one triangle list per entry of
// `subMeshes` (absolute vertex indexes).
inline engine::Mesh& lineMesh(int count, float y, const std::vector<std::vector<int>>& subMeshes) {
    engine::Mesh& m = engine::Mesh::create("line");
    std::vector<engine::Vector3> v;
    for (int i = 0; i < count; ++i) v.emplace_back(static_cast<float>(i), y, static_cast<float>(i % 2));
    if (count > 65535) m.setIndexFormat(engine::IndexFormat::UInt32);
    m.setVertices(v);
    m.setSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t s = 0; s < subMeshes.size(); ++s) m.setTriangles(std::span<const int>(subMeshes[s]), static_cast<int>(s));
    return m;
}

// Normals, tangents and texture channel 0 for every vertex, derived from the index.
inline void addStreams(engine::Mesh& m) {
    std::vector<engine::Vector3> n;
    std::vector<engine::Vector4> t;
    std::vector<engine::Vector2> uv;
    for (int i = 0; i < m.vertexCount(); ++i) {
        n.emplace_back(0, 1, 0);
        t.emplace_back(1, 0, 0, i % 2 ? -1.0f : 1.0f);
        uv.emplace_back(0.1f * static_cast<float>(i), 0.5f);
    }
    m.setNormals(n);
    m.setTangents(t);
    m.setUVs(0, std::span<const engine::Vector2>(uv));
}

}  // namespace shared_test
