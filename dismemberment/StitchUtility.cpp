/*
 * Builds the geometry that closes a chunk's cut boundaries. StitchCutMesh turns each cap's ring of
 * indexes into positions, works out which way is outwards, and lets CreateStitchMesh build a fan
 * from them. The fans are then merged and appended to the chunk mesh, and the result goes to the
 * caller as a new mesh.
 */
#include "dismemberment/StitchUtility.h"

#include <cmath>
#include <numbers>

#include "engine/core/assets.h"
#include "shared/utility/QMMeshUtility.h"
#include "shared/utility/QMTrigonometryUtility.h"

namespace Quillmarsh::Rendvane {

using engine::Mesh;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using Shared::Utility::QMMeshUtility;
using Shared::Utility::QMTrigonometryUtility;

namespace {

void release(const Ref<Mesh>& mesh) {
    if (Mesh* m = mesh.get()) engine::AssetStore::release(*m);
}

bool validIndex(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

}  // namespace

Ref<Mesh> StitchUtility::StitchCutMesh(const engine::Transform& smrTransform, const ChunkClass& chunkClass,
                                       const std::vector<Vector3>& cutCenters) {
    const Mesh& chunkMesh = *chunkClass.mesh;
    const Vector3 boundsCentre = chunkMesh.bounds().center;
    const std::vector<Vector3>& vertices = chunkMesh.vertices();
    const auto& caps = chunkClass.indexClasses;

    // The first ring vertex of a cap, when its ring has one that the mesh holds.
    auto firstRingVertex = [&](size_t cap, Vector3& out) {
        const auto& ring = caps[cap].cutIndexes;
        if (ring.empty() || !validIndex(ring[0], vertices.size())) return false;
        out = vertices[static_cast<size_t>(ring[0])];
        return true;
    };

    std::vector<Ref<Mesh>> fans;
    for (size_t i = 0; i < caps.size(); ++i) {
        const auto& ring = caps[i].cutIndexes;
        if (ring.empty()) continue;
        std::vector<Vector3> fanRing;
        fanRing.reserve(ring.size());
        // Indexes outside the vertex array are dropped and the fan closes across the gap; a ring
        // left with no vertex gets no fan.
        for (const int32_t index : ring)
            if (validIndex(index, vertices.size())) fanRing.push_back(vertices[static_cast<size_t>(index)]);
        if (fanRing.empty()) continue;
        const Vector3 centre =
            i < cutCenters.size() ? smrTransform.inverseTransformPoint(cutCenters[i]) : Vector3::zero();

        // The average of the other caps' first ring vertices stands for the inside of the chunk.
        // If those are (0,2,0) and (0,4,2), the reference is (0,3,1), and a ring starting at
        // (0,0,0) faces along (0,-3,-1). When no other cap supplies a vertex, the bounds centre
        // remains in use.
        Vector3 reference = boundsCentre;
        if (caps.size() >= 2) {
            Vector3 sum = Vector3::zero();
            int others = 0;
            for (size_t j = 0; j < caps.size(); ++j) {
                Vector3 first;
                if (j == i || !firstRingVertex(j, first)) continue;
                sum = sum + first;
                ++others;
            }
            if (others > 0) reference = sum / static_cast<float>(others);
        }
        fans.push_back(CreateStitchMesh(fanRing, centre, fanRing[0] - reference));
    }

    const Ref<Mesh> merged = QMMeshUtility::CombineMeshes(fans, true);
    // The fans can go only after the merge has read them, and the merged mesh only after it has
    // been joined to the chunk.
    for (const Ref<Mesh>& fan : fans) release(fan);
    const std::vector<Ref<Mesh>> parts{chunkClass.mesh, merged};
    Ref<Mesh> stitched = QMMeshUtility::CombineMeshesManually(parts);
    release(merged);
    stitched->recalculateNormals();
    return stitched;
}

Ref<Mesh> StitchUtility::CreateStitchMesh(const std::vector<Vector3>& stitchVertices, Vector3 centerVertex,
                                          Vector3 faceDirection) {
    const int n = static_cast<int>(stitchVertices.size());
    const Vector3 d = faceDirection.normalized();

    std::vector<Vector3> vertices;
    vertices.reserve(static_cast<size_t>(n) + 1);
    vertices.push_back(centerVertex + d * 0.01f);
    vertices.insert(vertices.end(), stitchVertices.begin(), stitchVertices.end());

    // Placeholders that give the fan a full set of normals; StitchCutMesh recalculates them on the
    // joined mesh.
    const std::vector<Vector3> normals(static_cast<size_t>(n) + 1, Vector3::up());
    std::vector<Vector2> uvs;
    uvs.reserve(static_cast<size_t>(n) + 1);
    uvs.emplace_back(0.5f, 0.5f);
    for (int i = 0; i < n; ++i) {
        // Spreads the ring evenly by index, not by distance, on a circle around the centre's (0.5,
        // 0.5). With four ring vertices the coordinates are (1, 0.5), (0.5, 1), (0, 0.5) and (0.5,
        // 0).
        const float theta = (static_cast<float>(i) * std::numbers::pi_v<float> * 2.0f) / static_cast<float>(n);
        uvs.emplace_back(0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta));
    }

    // Ring vertex i sits at index i + 1 because the centre takes index 0, so its neighbour is i +
    // 2, and the last one wraps to 1. For n = 4 the results are 2, 3, 4, 1.
    auto next = [n](int i) { return i < n - 1 ? i + 2 : 1; };
    // Each triangle in ring order votes -1 if its normal agrees with the face direction and +1 if
    // not. With three agreeing and two not, the sum is -1 and the ring order stays; a positive sum
    // flips the fan. One decision for the whole fan keeps neighbouring triangles wound alike, even
    // where a concave ring makes single normals disagree.
    int sum = 0;
    const Vector3 c = vertices[0];
    for (int i = 0; i < n; ++i) {
        const Vector3 a = vertices[static_cast<size_t>(i) + 1] - c;
        const Vector3 b = vertices[static_cast<size_t>(next(i))] - c;
        const Vector3 normal = Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x).normalized();
        sum += QMTrigonometryUtility::IsSameDirection(normal, faceDirection) ? -1 : 1;
    }
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(n) * 3);
    for (int i = 0; i < n; ++i) {
        triangles.push_back(0);
        triangles.push_back(sum > 0 ? next(i) : i + 1);
        triangles.push_back(sum > 0 ? i + 1 : next(i));
    }

    Mesh& fan = Mesh::create("Stitch");
    fan.setVertices(vertices);
    fan.setTriangles(triangles);
    fan.setUVs(0, std::span<const Vector2>(uvs));
    fan.setNormals(normals);
    const std::vector<Vector4> tangents(static_cast<size_t>(n) + 1, Vector4(0, 0, 0, 0));
    fan.setTangents(tangents);
    fan.recalculateTangents();
    return Ref<Mesh>(&fan);
}

}  // namespace Quillmarsh::Rendvane
