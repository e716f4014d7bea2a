/*
 * Builds the meshes of cuts and explosions and answers index queries about a cut. A cut gathers
 * the kept vertices into a target mesh, renumbers the triangles with one job per sub-mesh and adds
 * the caps as a last sub-mesh; an explosion poses a chunk mesh and passes it to StitchUtility for
 * its caps. The side, connection and complement queries copy their input into native containers,
 * run one job, wait for it and copy the result out. Jobs finish before the method that scheduled
 * them returns, and that method disposes the temporary containers it made.
 */
#include "dismemberment/MeshCutJobs.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/assets.h"
#include "engine/jobs/job_system.h"
#include "dismemberment/FindConnectionsJob.h"
#include "dismemberment/GetOppositeIndexJob.h"
#include "dismemberment/GetVerticesOnCutSideJob.h"
#include "dismemberment/TriangleMappingJob.h"
#include "dismemberment/StitchUtility.h"

namespace Quillmarsh::Rendvane {

using engine::Allocator;
using engine::Vector3;
using engine::Vector4;

namespace {

constexpr int kMax16BitVertices = 65536;

// Gathers stream[kept[i]] into out[i]; a source index beyond the stream gives the default value. An
// empty stream stays empty.
template <class T>
void gather(const std::vector<T>& stream, const std::vector<int32_t>& kept, std::vector<T>& out) {
    out.clear();
    if (stream.empty()) return;
    out.resize(kept.size());
    const size_t n = stream.size();
    for (size_t i = 0; i < kept.size(); ++i) {
        // A negative index turns into a huge unsigned value, so the one comparison below rejects
        // it as well.
        const auto k = static_cast<size_t>(kept[i]);
        if (k < n) out[i] = stream[k];
    }
}

bool buildFailed(const std::string& why) {
    engine::Log::error("IndexesSnapshotCut: " + why + "; the mesh is left as it was");
    return false;
}

}  // namespace

// Every return of false comes before mesh.clear(), so a failed build leaves the target mesh
// untouched, although the shared map may already be overwritten. With baked set, positions,
// normals and tangents come from the baked mesh, while UVs, weights and bind poses still come from
// the stored data; both sources must therefore number their vertices alike.
bool MeshCutJobs::IndexesSnapshotCut(const engine::Transform& smrTransform, const MeshDataClass& meshDataClass,
                                     MeshNativeDataClass& meshNativeDataClass, const engine::Mesh& bakedMesh,
                                     const ExecutionCutClass& executionCutClass, engine::Mesh& mesh, bool baked,
                                     std::vector<Vector3>& cutCenters) {
    cutCenters.clear();
    const auto& snapshot = meshDataClass.serializableMesh;
    const std::vector<Vector3>& positions = baked ? bakedMesh.vertices() : snapshot.vertices;
    const std::vector<Vector3>& normals = baked ? bakedMesh.normals() : snapshot.normals;
    const std::vector<Vector4>& tangents = baked ? bakedMesh.tangents() : snapshot.tangents;
    const auto vertexCount = static_cast<int64_t>(positions.size());
    // Taken from the baked mesh even when baked is false.
    const int subMeshCount = bakedMesh.subMeshCount();
    engine::NativeArray<int32_t>& map = meshNativeDataClass.origToNewMapNative;
    // The buffers may be larger than needed; the map needs one entry per source vertex, the other
    // two one per sub-mesh.
    if (map.length() < vertexCount || meshNativeDataClass.jobHandles.length() < subMeshCount ||
        static_cast<int>(meshNativeDataClass.trianglesNativePerSubM.size()) < subMeshCount)
        return buildFailed("the native buffers were not made for this mesh");

    // The kept list: the selection, then every cap's sew vertices.
    std::vector<int32_t> kept;
    size_t sewCount = 0;
    for (const auto& sew : executionCutClass.sewIndexes) sewCount += sew.size();
    kept.reserve(executionCutClass.newIndexes.size() + sewCount);
    kept.insert(kept.end(), executionCutClass.newIndexes.begin(), executionCutClass.newIndexes.end());
    const size_t selectedCount = kept.size();
    for (const auto& sew : executionCutClass.sewIndexes) kept.insert(kept.end(), sew.begin(), sew.end());
    // After this check the loops below can use kept values as indexes into the map and the
    // positions without testing them again.
    for (const int32_t k : kept)
        if (k < 0 || k >= vertexCount) return buildFailed("vertex " + std::to_string(k) + " is not in the source mesh");

    // Cap centres from the source positions; a later cap's move of a shared sew vertex wins.
    auto sourcePosition = [&](int32_t k) { return k >= 0 && k < vertexCount ? positions[static_cast<size_t>(k)] : Vector3{}; };
    std::unordered_map<int32_t, Vector3> moved;
    for (size_t cap = 0; cap < executionCutClass.cutIndexes.size(); ++cap) {
        const auto& ring = executionCutClass.cutIndexes[cap];
        // A cap without a ring adds no centre, so cutCenters can be shorter than the cap lists:
        // rings of 8, 0 and 8 vertices give two centres.
        if (ring.empty()) continue;
        // The centre is the mean of four ring vertices a quarter of the ring apart. A ring of 10
        // gives s = 2 and uses entries 0, 2, 4 and 6; a ring of 3 gives s = 0 and uses entry 0
        // four times. 3 * s stays below the ring size, so the lookups stay inside the ring.
        const size_t s = ring.size() / 4;
        const Vector3 centre =
            (sourcePosition(ring[0]) + sourcePosition(ring[s]) + sourcePosition(ring[2 * s]) + sourcePosition(ring[3 * s])) *
            0.25f;
        cutCenters.push_back(centre);
        if (cap < executionCutClass.sewIndexes.size())
            for (const int32_t sew : executionCutClass.sewIndexes[cap]) moved[sew] = centre;
    }

    // The vertex map; a later occurrence of an index overwrites the earlier one. A moved vertex that
    // is also selected takes the centre at its place among the selection too.
    std::fill(map.begin(), map.end(), -1);
    int32_t* mapData = map.begin();
    for (size_t i = 0; i < selectedCount; ++i) mapData[kept[i]] = static_cast<int32_t>(i);
    // This has to run between the two map loops, while the map still holds only places in the
    // selection. With selection 7, 9 and sew vertex 9, kept is 7, 9, 9: place 1 is noted here,
    // then the next loop changes map[9] from 1 to 2. Without the note, place 1 would keep its
    // source position.
    std::vector<std::pair<int32_t, Vector3>> selectedMoves;
    for (const auto& [k, centre] : moved)
        if (mapData[k] >= 0) selectedMoves.emplace_back(mapData[k], centre);
    for (size_t i = selectedCount; i < kept.size(); ++i) mapData[kept[i]] = static_cast<int32_t>(i);

    // The cap triangles, checked before any work is handed out.
    std::vector<int> capTriangles;
    for (const auto& triangles : executionCutClass.sewTriangles) {
        for (const int32_t source : triangles) {
            const int32_t mapped = source >= 0 && source < vertexCount ? mapData[source] : -1;
            // A cap corner that was not kept has no new number, so its triangle cannot be built.
            if (mapped < 0) return false;
            capTriangles.push_back(mapped);
        }
    }

    std::vector<engine::NativeList<int32_t>> outputs;
    outputs.reserve(static_cast<size_t>(subMeshCount));
    for (int j = 0; j < subMeshCount; ++j) {
        TriangleMappingJob job;
        job.origToNewMap = map;
        job.bakedTriangles = meshNativeDataClass.trianglesNativePerSubM[static_cast<size_t>(j)];
        job.newTriangles = engine::NativeList<int32_t>(job.bakedTriangles.length(), Allocator::TempJob);
        // The job is moved into the scheduler, so this second handle to the same list is what the
        // results are read through and disposed with later.
        outputs.push_back(job.newTriangles);
        meshNativeDataClass.jobHandles[j] = engine::schedule(std::move(job));
    }

    // The vertex streams, gathered while the jobs run (they read only the map and their triangles).
    std::vector<Vector3> newPositions(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) newPositions[i] = positions[static_cast<size_t>(kept[i])];
    for (const auto& [i, centre] : selectedMoves) newPositions[static_cast<size_t>(i)] = centre;
    // The sew places at the end of kept take their centre here; those inside the selection were
    // handled just above.
    for (size_t i = selectedCount; i < kept.size(); ++i)
        if (const auto it = moved.find(kept[i]); it != moved.end()) newPositions[i] = it->second;
    std::vector<Vector3> newNormals;
    std::vector<Vector4> newTangents;
    std::vector<engine::Vector2> newUVs;
    std::vector<engine::BoneWeight> newWeights;
    // Only positions are moved to a cap centre; a sew vertex keeps the normal, tangent, UV and
    // weights of its source vertex.
    gather(normals, kept, newNormals);
    gather(tangents, kept, newTangents);
    gather(snapshot.uv, kept, newUVs);
    gather(meshDataClass.boneWeights, kept, newWeights);

    // Waits for this build's handles only, as the array may be longer. The output lists must not
    // be read, nor the map refilled by another build, before this point.
    engine::JobHandle::completeAll(meshNativeDataClass.jobHandles.asSpan().first(static_cast<size_t>(subMeshCount)));

    mesh.clear();
    // 65535 vertices still use 16-bit indexes; 65536 switch to 32-bit.
    mesh.setIndexFormat(kept.size() > static_cast<size_t>(kMax16BitVertices - 1) ? engine::IndexFormat::UInt32
                                                                                 : engine::IndexFormat::UInt16);
    mesh.setVertices(newPositions);
    mesh.setNormals(newNormals);
    mesh.setTangents(newTangents);
    mesh.setUVs(0, std::span<const engine::Vector2>(newUVs));
    mesh.setBoneWeights(newWeights);
    mesh.setBindposes(snapshot.bindposes);
    // The extra sub-mesh holds the caps: a source with sub-meshes 0 and 1 gets its caps in 2. It
    // is present, but empty, when there are no cap triangles.
    mesh.setSubMeshCount(subMeshCount + 1);
    for (int j = 0; j < subMeshCount; ++j) {
        mesh.setTriangles(outputs[static_cast<size_t>(j)].asSpan(), j, false);
        outputs[static_cast<size_t>(j)].dispose();
    }
    mesh.setTriangles(capTriangles, subMeshCount, false);

    // The centres stay in the mesh's local space until the vertices are written; only the caller's
    // copy becomes world-space.
    for (Vector3& centre : cutCenters) centre = smrTransform.transformPoint(centre);
    return true;
}

void MeshCutJobs::GetVerticesCutSides(const std::vector<int32_t>& indexes, const engine::Mesh& bakedMesh,
                                      engine::Vector3 cutPoint, engine::Vector3 planeNormal,
                                      const engine::Transform& transform, std::vector<int32_t>& indexesOnCutSide,
                                      std::vector<int32_t>& indexesOnNonCutSide) {
    GetVerticesOnCutSideJob job;
    job.count = static_cast<int32_t>(indexes.size());
    job.indexes = engine::NativeArray<int32_t>(indexes, Allocator::TempJob);
    job.vertices = engine::NativeArray<engine::Vector3>(bakedMesh.vertices(), Allocator::TempJob);
    // The vertices are in the mesh's local space, so the plane is brought there once instead of
    // moving every vertex to world space.
    job.cutPoint = transform.inverseTransformPoint(cutPoint);
    job.planeNormal = transform.inverseTransformDirection(planeNormal);
    job.indexesOnCutSide = engine::NativeList<int32_t>(Allocator::TempJob);
    job.indexesOnNonCutSide = engine::NativeList<int32_t>(Allocator::TempJob);
    // The job's containers are handles, so results written by the scheduled copy are visible
    // through this one after completion.
    engine::schedule(job).complete();

    const auto cut = job.indexesOnCutSide.asSpan();
    const auto nonCut = job.indexesOnNonCutSide.asSpan();
    indexesOnCutSide.assign(cut.begin(), cut.end());
    indexesOnNonCutSide.assign(nonCut.begin(), nonCut.end());
    job.indexes.dispose();
    job.vertices.dispose();
    job.indexesOnCutSide.dispose();
    job.indexesOnNonCutSide.dispose();
}

// Collects the neighbours of all cut-side vertices and lets the job keep those on the other side,
// each once. With cut vertex 1, neighbours 2, 3, 2 and non-cut vertices 2, 4, the result is 2.
void MeshCutJobs::GetDirectConnections(const std::vector<int32_t>& indexesCut, const std::vector<int32_t>& indexesNonCut,
                                       const std::unordered_map<int32_t, std::vector<int32_t>>& adjacencyList,
                                       std::vector<int32_t>& connectionsCut) {
    FindConnectionsJob job;
    engine::NativeList<int32_t> cut(static_cast<int>(indexesCut.size()), Allocator::TempJob);
    cut.addRange(indexesCut);
    job.IndexesNative = engine::NativeList<int32_t>(static_cast<int>(indexesNonCut.size()), Allocator::TempJob);
    job.IndexesNative.addRange(indexesNonCut);
    job.TrianglesNative = engine::NativeList<int32_t>(Allocator::TempJob);
    // A vertex without an adjacency entry adds nothing. Neighbours may repeat here, since the job
    // drops duplicates.
    for (const int32_t vertex : cut.asSpan())
        if (auto it = adjacencyList.find(vertex); it != adjacencyList.end()) job.TrianglesNative.addRange(it->second);
    job.ConnectionsNative = engine::NativeList<int32_t>(Allocator::TempJob);
    engine::schedule(job).complete();

    const auto found = job.ConnectionsNative.asSpan();
    connectionsCut.assign(found.begin(), found.end());
    cut.dispose();
    job.IndexesNative.dispose();
    job.TrianglesNative.dispose();
    job.ConnectionsNative.dispose();
}

std::vector<int32_t> MeshCutJobs::GetOppositeIndexes(const MeshNativeDataClass& meshNativeDataClass,
                                                     const std::vector<int32_t>& indexes) {
    GetOppositeIndexJob job;
    job.allIndexes = meshNativeDataClass.indexesNative;  // shared handle, read only
    job.indexSet = engine::NativeHashSet<int32_t>(static_cast<int>(indexes.size()), Allocator::TempJob);
    for (const int32_t index : indexes) job.indexSet.add(index);
    job.oppositeIndexes = engine::NativeList<int32_t>(Allocator::TempJob);
    engine::schedule(job).complete();

    const auto found = job.oppositeIndexes.asSpan();
    // Copied out before the native list is disposed. allIndexes is not disposed here, because its
    // buffer belongs to the mesh record.
    std::vector<int32_t> opposite(found.begin(), found.end());
    job.indexSet.dispose();
    job.oppositeIndexes.dispose();
    return opposite;
}

std::vector<int32_t> MeshCutJobs::GetInfluencingBones(const engine::Mesh& mesh, const std::vector<int32_t>& vertexIndexes) {
    std::vector<int32_t> bones;
    const auto& weights = mesh.boneWeights();
    auto add = [&](float weight, int32_t bone) {
        // A slot with zero weight is skipped, so its bone index does not count as an influence.
        // Bones are listed once, in first-seen order.
        if (weight > 0.0f && std::find(bones.begin(), bones.end(), bone) == bones.end()) bones.push_back(bone);
    };
    for (const int32_t v : vertexIndexes) {
        // Also covers a mesh without bone weights, for which the result is empty.
        if (v < 0 || static_cast<size_t>(v) >= weights.size()) continue;
        const engine::BoneWeight& w = weights[static_cast<size_t>(v)];
        add(w.weight0, w.boneIndex0);
        add(w.weight1, w.boneIndex1);
        add(w.weight2, w.boneIndex2);
        add(w.weight3, w.boneIndex3);
    }
    return bones;
}

// Works in three steps: move the chunk's vertices to the baked pose, pull each cap's sew vertices
// to the centre of its ring, then replace the mesh by the stitched one. The centres depend on the
// posed positions, so the pose has to come first.
void MeshCutJobs::IndexesSnapshotExplosion(const engine::Transform& smrTransform, ChunkClass& chunkClass,
                                           const std::vector<engine::Vector3>& bakedVertices) {
    if (!chunkClass.mesh) return;
    engine::Mesh& mesh = *chunkClass.mesh;
    std::vector<engine::Vector3> positions = mesh.vertices();
    // keys[k] is a baked vertex and values[k] the chunk vertex that takes its position; entries
    // without a partner are ignored.
    const size_t pairs = std::min(chunkClass.keys.size(), chunkClass.values.size());
    for (size_t k = 0; k < pairs; ++k) {
        const int32_t key = chunkClass.keys[k], value = chunkClass.values[k];
        if (key < 0 || value < 0 || static_cast<size_t>(key) >= bakedVertices.size() ||
            static_cast<size_t>(value) >= positions.size())
            continue;
        positions[static_cast<size_t>(value)] = bakedVertices[static_cast<size_t>(key)];
    }

    auto at = [&](int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < positions.size() ? positions[static_cast<size_t>(index)]
                                                                            : engine::Vector3::zero();
    };
    std::vector<engine::Vector3> centres;
    centres.reserve(chunkClass.indexClasses.size());
    for (const ExplosionIndexClass& cap : chunkClass.indexClasses) {
        const auto& ring = cap.cutIndexes;
        if (ring.empty()) {
            // Unlike in the snapshot cut, an empty ring still gets an entry, which keeps centre i
            // matched to indexClasses[i].
            centres.push_back(engine::Vector3::zero());
            continue;
        }
        const size_t s = ring.size() / 4;
        const engine::Vector3 centre = (at(ring[0]) + at(ring[s]) + at(ring[2 * s]) + at(ring[3 * s])) * 0.25f;
        centres.push_back(centre);
        for (const int32_t sew : cap.sewIndexes)
            if (sew >= 0 && static_cast<size_t>(sew) < positions.size()) positions[static_cast<size_t>(sew)] = centre;
    }
    // The zero entry of an empty ring is left as it is; transforming it would turn it into the
    // transform's own position.
    for (engine::Vector3& centre : centres)
        if (!(centre == engine::Vector3::zero())) centre = smrTransform.transformPoint(centre);

    chunkClass.cutCenters = centres;
    // The moved vertices must be in the mesh before the stitching, which receives it through
    // chunkClass.
    mesh.setVertices(positions);
    mesh.recalculateBounds();
    const engine::Ref<engine::Mesh> capped = StitchUtility::StitchCutMesh(smrTransform, chunkClass, centres);
    // Only this record held the posed mesh; the capped one takes its place.
    engine::AssetStore::release(mesh);
    chunkClass.mesh = capped;
}

}  // namespace Quillmarsh::Rendvane
