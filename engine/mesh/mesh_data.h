#pragma once
// Mesh data files: a JSON asset kind for meshes, {"type": "Mesh", ...}, loaded by the asset database.
//
//   "name":        the mesh's name (default: the file's stem)
//   "indexFormat": "UInt16" (default) or "UInt32"
//   "vertices":    [[x, y, z], ...]                       required
//   "normals":     [[x, y, z], ...]                       optional, one per vertex
//   "tangents":    [[x, y, z, w], ...]                    optional, one per vertex
//   "colors":      [[r, g, b, a], ...]                    optional, one per vertex
//   "uv":          [[u, v], ...]                          texture channel 0, optional, one per vertex
//   "subMeshes":   [[a, b, c, ...], ...]                  one triangle list per sub-mesh (vertex indexes)
//   "boneWeights": [[w0, w1, w2, w3, b0, b1, b2, b3], ...] optional, one per vertex
//   "bindposes":   [[m00, m10, m20, m30, m01, ...], ...]  optional, 16 numbers column by column
//
// The values go through the mesh's own setters, so data they refuse (a stream of the wrong length, an
// index beyond the vertices or above 65,535 in a 16-bit mesh, a non-finite position, a negative bone
// index) is refused with their message; the load then fails as a whole and gives null. Malformed
// JSON shapes (a vertex that is not three numbers, a missing "vertices") fail the same way.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/mesh/mesh.h"

namespace engine::MeshData {

// The file's JSON for `mesh` (triangle sub-meshes; other topologies are written as empty lists).
nlohmann::json toJson(const Mesh& mesh);
// Writes toJson(mesh) to `path`; false (with an error in the log) when the file cannot be written.
bool save(const Mesh& mesh, const std::string& path);
// A new mesh in the asset store made from the JSON; null (the reason logged) for data refused.
Mesh* fromJson(const nlohmann::json& json, const std::string& name);

}  // namespace engine::MeshData
