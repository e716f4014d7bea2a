#include "dismemberment/MeshCutJobs.h"

#include <algorithm>

#include "engine/jobs/job_system.h"
#include "dismemberment/FindConnectionsJob.h"
#include "dismemberment/GetOppositeIndexJob.h"
#include "dismemberment/GetVerticesOnCutSideJob.h"

namespace Quillmarsh::Rendvane {

using engine::Allocator;

void MeshCutJobs::GetVerticesCutSides(const std::vector<int32_t>& indexes, const engine::Mesh& bakedMesh,
                                      engine::Vector3 cutPoint, engine::Vector3 planeNormal,
                                      const engine::Transform& transform, std::vector<int32_t>& indexesOnCutSide,
                                      std::vector<int32_t>& indexesOnNonCutSide) {
    GetVerticesOnCutSideJob job;
    job.count = static_cast<int32_t>(indexes.size());
    job.indexes = engine::NativeArray<int32_t>(indexes, Allocator::TempJob);
    job.vertices = engine::NativeArray<engine::Vector3>(bakedMesh.vertices(), Allocator::TempJob);
    job.cutPoint = transform.inverseTransformPoint(cutPoint);
    job.planeNormal = transform.inverseTransformDirection(planeNormal);
    job.indexesOnCutSide = engine::NativeList<int32_t>(Allocator::TempJob);
    job.indexesOnNonCutSide = engine::NativeList<int32_t>(Allocator::TempJob);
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

void MeshCutJobs::GetDirectConnections(const std::vector<int32_t>& indexesCut, const std::vector<int32_t>& indexesNonCut,
                                       const std::unordered_map<int32_t, std::vector<int32_t>>& adjacencyList,
                                       std::vector<int32_t>& connectionsCut) {
    FindConnectionsJob job;
    engine::NativeList<int32_t> cut(static_cast<int>(indexesCut.size()), Allocator::TempJob);
    cut.addRange(indexesCut);
    job.IndexesNative = engine::NativeList<int32_t>(static_cast<int>(indexesNonCut.size()), Allocator::TempJob);
    job.IndexesNative.addRange(indexesNonCut);
    job.TrianglesNative = engine::NativeList<int32_t>(Allocator::TempJob);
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
    std::vector<int32_t> opposite(found.begin(), found.end());
    job.indexSet.dispose();
    job.oppositeIndexes.dispose();
    return opposite;
}

std::vector<int32_t> MeshCutJobs::GetInfluencingBones(const engine::Mesh& mesh, const std::vector<int32_t>& vertexIndexes) {
    std::vector<int32_t> bones;
    const auto& weights = mesh.boneWeights();
    auto add = [&](float weight, int32_t bone) {
        if (weight > 0.0f && std::find(bones.begin(), bones.end(), bone) == bones.end()) bones.push_back(bone);
    };
    for (const int32_t v : vertexIndexes) {
        if (v < 0 || static_cast<size_t>(v) >= weights.size()) continue;
        const engine::BoneWeight& w = weights[static_cast<size_t>(v)];
        add(w.weight0, w.boneIndex0);
        add(w.weight1, w.boneIndex1);
        add(w.weight2, w.boneIndex2);
        add(w.weight3, w.boneIndex3);
    }
    return bones;
}

}  // namespace Quillmarsh::Rendvane
