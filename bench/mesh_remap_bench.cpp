// Remapping and compacting the triangles of a 100,000-triangle mesh through a vertex map, as a cut
// rebuilds a body: one job per sub-mesh on the job system, the same work on one thread, and a plain
// copy of the same index buffer as the lower bound.

#include <cstring>
#include <random>
#include <vector>

#include "bench/mesh_bench_util.h"
#include "engine/jobs/job_system.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_hash_map.h"
#include "engine/jobs/native_list.h"
#include "engine/runtime/runtime.h"

namespace {

using namespace engine;

constexpr int kTriangles = 100000, kVertices = 52000, kSubMeshes = 8;

struct TriangleMappingJob {
    NativeHashMap<int, int> map;
    NativeArray<int> triangles;
    NativeList<int> kept;
    void execute() {
        const int* t = triangles.begin();
        const int n = triangles.length();
        for (int i = 0; i + 2 < n; i += 3) {
            int a, b, c;
            if (map.tryGetValue(t[i], a) && map.tryGetValue(t[i + 1], b) && map.tryGetValue(t[i + 2], c)) {
                kept.add(a);
                kept.add(b);
                kept.add(c);
            }
        }
    }
};

struct Fixture {
    NativeHashMap<int, int> map{kVertices, Allocator::Persistent};
    std::vector<NativeArray<int>> subMeshes;
    std::vector<int> whole;
    NativeArray<JobHandle> handles{kSubMeshes, Allocator::Persistent};

    Fixture() {
        // Neighbouring triangles share vertices, as in a real mesh; the map keeps 90% of the vertices.
        std::mt19937 rng(5);
        int next = 0;
        for (int v = 0; v < kVertices; ++v)
            if (rng() % 10 != 0) map.set(v, next++);
        for (int s = 0; s < kSubMeshes; ++s) {
            std::vector<int> tris;
            for (int t = 0; t < kTriangles / kSubMeshes; ++t) {
                const int base = static_cast<int>((static_cast<int64_t>(s) * kTriangles / kSubMeshes + t) / 2);
                tris.insert(tris.end(), {base, base + 1 + static_cast<int>(rng() % 3), base + 2 + static_cast<int>(rng() % 4)});
            }
            whole.insert(whole.end(), tris.begin(), tris.end());
            subMeshes.emplace_back(tris, Allocator::Persistent);
        }
    }
    ~Fixture() {
        for (auto& a : subMeshes) a.dispose();
        handles.dispose();
        map.dispose();
    }
    double lowerBound() {
        std::vector<int> copy(whole.size());
        return mesh_bench::secondsPerCall([&] {
            std::memcpy(copy.data(), whole.data(), whole.size() * sizeof(int));
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    }
    template <class Run>
    void build(Run&& run) {
        std::vector<NativeList<int>> outputs;
        for (int s = 0; s < kSubMeshes; ++s) outputs.emplace_back(subMeshes[static_cast<size_t>(s)].length(), Allocator::TempJob);
        run(outputs);
        for (auto& o : outputs) {
            benchmark::DoNotOptimize(o.begin());
            o.dispose();
        }
    }
};

void BM_RemapTrianglesOneJobPerSubMesh(benchmark::State& state) {
    Runtime runtime;
    Fixture f;
    mesh_bench::runWithRatio(state, f.lowerBound(), [&] {
        f.build([&](std::vector<NativeList<int>>& outputs) {
            for (int s = 0; s < kSubMeshes; ++s)
                f.handles[s] = schedule(TriangleMappingJob{f.map, f.subMeshes[static_cast<size_t>(s)], outputs[static_cast<size_t>(s)]});
            JobHandle::completeAll(f.handles);
        });
    });
    state.counters["workers"] = JobSystem::workerCount();
}
BENCHMARK(BM_RemapTrianglesOneJobPerSubMesh)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RemapTrianglesOneThread(benchmark::State& state) {
    Runtime runtime;
    Fixture f;
    mesh_bench::runWithRatio(state, f.lowerBound(), [&] {
        f.build([&](std::vector<NativeList<int>>& outputs) {
            for (int s = 0; s < kSubMeshes; ++s)
                run(TriangleMappingJob{f.map, f.subMeshes[static_cast<size_t>(s)], outputs[static_cast<size_t>(s)]});
        });
    });
}
BENCHMARK(BM_RemapTrianglesOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CopyIndexBufferLowerBound(benchmark::State& state) {
    Fixture f;
    std::vector<int> copy(f.whole.size());
    mesh_bench::runWithRatio(state, f.lowerBound(), [&] {
        std::memcpy(copy.data(), f.whole.data(), f.whole.size() * sizeof(int));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_CopyIndexBufferLowerBound)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
