// The rebuild of the remaining body after a cut (the arm off at the shoulder) for the test character
// scaled to about 5,000, 20,000 and 60,000 vertices, in one and four sub-meshes, with one worker and
// with all of them. The lower bound, measured in the same run, is a plain copy of the kept vertex
// streams (positions, normals, tangents, texture coordinates, bone weights) and of the index buffer.
//
// Scaling: every triangle of the character is split into k x k triangles; a new vertex on an edge or
// inside a triangle is kept when the corners it lies between are, so the cut and its cap stay the
// character's own.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "bench/mesh_bench_util.h"
#include "dismemberment/ExecutionCutExtensions.h"
#include "dismemberment/MeshCutJobs.h"
#include "engine/jobs/job_system.h"
#include "engine/runtime/runtime.h"
#include "tests/support/test_character.h"

namespace {

using namespace Quillmarsh::Rendvane;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

struct Scaled {
    MeshDataClass data;
    ExecutionCutClass body;
    std::vector<int32_t> kept;  // for the lower bound
};

// Splits every triangle of `source` into k x k, new vertices after the old ones.
Scaled scale(const MeshDataClass& source, const ExecutionCutClass& cut, int k, int subMeshes) {
    Scaled out;
    const auto& s = source.serializableMesh;
    auto& d = out.data.serializableMesh;
    d.vertices = s.vertices;
    d.normals = s.normals;
    d.tangents = s.tangents;
    d.uv = s.uv;
    d.bindposes = s.bindposes;
    out.data.boneWeights = source.boneWeights;
    std::vector<bool> keep(s.vertices.size());
    for (const int32_t v : cut.newIndexes) keep[size_t(v)] = true;

    // A new vertex at barycentric (i, j) of a triangle, shared along edges through a key of the two
    // end corners and the step.
    std::map<std::tuple<int, int, int>, int> edgePoints;
    auto blend = [&](int a, int b, int c, float wa, float wb, float wc, bool kept) {
        const auto A = size_t(a), B = size_t(b), C = size_t(c);
        d.vertices.push_back(d.vertices[A] * wa + d.vertices[B] * wb + d.vertices[C] * wc);
        d.normals.push_back((d.normals[A] * wa + d.normals[B] * wb + d.normals[C] * wc).normalized());
        d.tangents.push_back(d.tangents[A]);
        d.uv.push_back(d.uv[A] * wa + d.uv[B] * wb + d.uv[C] * wc);
        out.data.boneWeights.push_back(out.data.boneWeights[A]);
        keep.push_back(kept);
        return int(d.vertices.size()) - 1;
    };
    auto point = [&](int a, int b, int c, int i, int j) {
        // Weights: a at (0, 0), b at (k, 0), c at (0, k).
        if (i == 0 && j == 0) return a;
        if (i == k && j == 0) return b;
        if (i == 0 && j == k) return c;
        auto onEdge = [&](int p, int q, int step) {
            const bool flip = p > q;
            const auto key = std::make_tuple(std::min(p, q), std::max(p, q), flip ? k - step : step);
            if (auto it = edgePoints.find(key); it != edgePoints.end()) return it->second;
            const float t = float(step) / float(k);
            const int v = blend(p, q, q, 1 - t, t, 0, keep[size_t(p)] && keep[size_t(q)]);
            edgePoints.emplace(key, v);
            return v;
        };
        if (j == 0) return onEdge(a, b, i);
        if (i == 0) return onEdge(a, c, j);
        if (i + j == k) return onEdge(b, c, j);
        const float wb = float(i) / float(k), wc = float(j) / float(k);
        return blend(a, b, c, 1 - wb - wc, wb, wc, keep[size_t(a)] && keep[size_t(b)] && keep[size_t(c)]);
    };
    std::vector<int32_t> all;
    std::vector<int> grid(size_t((k + 1) * (k + 1)));
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        const int a = s.triangles[t], b = s.triangles[t + 1], c = s.triangles[t + 2];
        for (int j = 0; j <= k; ++j)
            for (int i = 0; i + j <= k; ++i) grid[size_t(j * (k + 1) + i)] = point(a, b, c, i, j);
        auto at = [&](int i, int j) { return grid[size_t(j * (k + 1) + i)]; };
        for (int j = 0; j < k; ++j)
            for (int i = 0; i + j < k; ++i) {
                all.insert(all.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
                if (i + j + 1 < k) all.insert(all.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
    }
    d.triangles = all;
    d.subMeshCount = subMeshes;
    const size_t perSubMesh = (all.size() / 3 + size_t(subMeshes) - 1) / size_t(subMeshes) * 3;
    for (int m = 0; m < subMeshes; ++m) {
        const size_t from = std::min(all.size(), size_t(m) * perSubMesh), to = std::min(all.size(), from + perSubMesh);
        d.subMeshTriangles.push_back({std::vector<int32_t>(all.begin() + long(from), all.begin() + long(to))});
    }
    d.indexes.resize(d.vertices.size());
    for (size_t v = 0; v < d.indexes.size(); ++v) d.indexes[v] = int32_t(v);

    for (size_t v = 0; v < keep.size(); ++v)
        if (keep[v]) out.body.newIndexes.insert(int32_t(v));
    for (size_t cap = 0; cap < cut.cutIndexes.size(); ++cap)
        ExecutionCutExtensions::AddExecutionIndexes(out.body, cut.cutIndexes[cap], cut.sewIndexes[cap], cut.sewTriangles[cap]);
    out.kept.assign(out.body.newIndexes.begin(), out.body.newIndexes.end());
    for (const auto& sew : out.body.sewIndexes) out.kept.insert(out.kept.end(), sew.begin(), sew.end());
    return out;
}

// The test character's body without its arm, as the cut module plans it.
struct Character {
    engine::Runtime runtime;
    testing_support::TestCharacter c = testing_support::makeTestCharacter();
    ExecutionCutClass body;
    Character() {
        Rendvane& r = *c.rendvane;
        for (const BonesStorageClass& bone : r.storage->bonesStorageClasses) {
            if (bone.boneName != "UpperArm") continue;
            const CutIndexClass& cut = bone.cutIndexClasses[0];
            body.newIndexes.insert(r.storage->meshDataClass.serializableMesh.indexes.begin(),
                                   r.storage->meshDataClass.serializableMesh.indexes.end());
            for (const int32_t k : cut.oppositeParentIndexes) body.newIndexes.erase(k);
            ExecutionCutExtensions::AddExecutionIndexes(body, cut.cutIndexesParentSide, cut.sewIndexesForParent,
                                                        cut.sewTrianglesForParent);
        }
    }
    int splitFor(int vertices) const {
        // V + E(k - 1) + F(k - 1)(k - 2) / 2 vertices, with E = 3F / 2 on a closed surface.
        const auto& s = c.rendvane->storage->meshDataClass.serializableMesh;
        const double v = double(s.vertices.size()), f = double(s.triangles.size() / 3);
        int best = 1;
        for (int k = 1; k < 200; ++k) {
            const double n = v + 1.5 * f * (k - 1) + f * (k - 1) * (k - 2) / 2;
            const double nb = v + 1.5 * f * (best - 1) + f * (best - 1) * (best - 2) / 2;
            if (std::fabs(n - vertices) < std::fabs(nb - vertices)) best = k;
        }
        return best;
    }
};

Character& character() {
    static Character instance;
    return instance;
}

void BM_RemainingBodyRebuild(benchmark::State& state) {
    const int targetVertices = int(state.range(0)), subMeshes = int(state.range(1));
    const bool allWorkers = state.range(2) != 0;
    Character& ch = character();
    Rendvane& r = *ch.c.rendvane;
    Scaled scaled = scale(r.storage->meshDataClass, ch.body, ch.splitFor(targetVertices), subMeshes);
    MeshNativeDataClass native;
    native.InitializeRuntimeMeshData(scaled.data.serializableMesh);
    engine::Mesh& subMeshCount = engine::Mesh::create("Sub-mesh count");
    subMeshCount.setSubMeshCount(subMeshes);
    engine::Mesh& target = engine::Mesh::create("Body");
    engine::JobSystem::setWorkerCount(allWorkers ? 0 : 1);

    const auto& s = scaled.data.serializableMesh;
    const auto& bw = scaled.data.boneWeights;
    std::vector<Vector3> positions, normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uvs;
    std::vector<engine::BoneWeight> weights;
    std::vector<int32_t> indexes(s.triangles.size());
    const double lowerBound = mesh_bench::secondsPerCall([&] {
        const size_t n = scaled.kept.size();
        positions.resize(n);
        normals.resize(n);
        tangents.resize(n);
        uvs.resize(n);
        weights.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const auto k = size_t(scaled.kept[i]);
            positions[i] = s.vertices[k];
            normals[i] = s.normals[k];
            tangents[i] = s.tangents[k];
            uvs[i] = s.uv[k];
            weights[i] = bw[k];
        }
        std::memcpy(indexes.data(), s.triangles.data(), s.triangles.size() * sizeof(int32_t));
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(indexes.data());
        benchmark::ClobberMemory();
    });

    std::vector<Vector3> centres;
    mesh_bench::runWithRatio(state, lowerBound, [&] {
        MeshCutJobs::IndexesSnapshotCut(ch.c.smr->transform(), scaled.data, native, subMeshCount, scaled.body, target,
                                        false, centres);
    });
    state.counters["vertices"] = double(s.vertices.size());
    state.counters["kept"] = double(target.vertexCount());
    state.counters["workers"] = engine::JobSystem::workerCount();
    engine::JobSystem::setWorkerCount(0);
    native.DisposeRuntimeMeshData();
    engine::destroy(subMeshCount);
    engine::destroy(target);
}
BENCHMARK(BM_RemainingBodyRebuild)
    ->ArgNames({"vertices", "submeshes", "all_workers"})
    ->ArgsProduct({{5000, 20000, 60000}, {1, 4}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
