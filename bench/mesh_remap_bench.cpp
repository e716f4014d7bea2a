// Remapping and compacting the triangles of a 100,000-triangle mesh through a vertex map, as a cut
// rebuilds a body: the dismemberment library's mapping job (a flat table indexed by source vertex),
// one job per sub-mesh on the job system and on one thread; the same work through the engine's hash
// map; a plain loop over a flat table (the reference of both: x_flat_table); and a plain copy of the
// same index buffer as the lower bound.

#include <cstring>
#include <random>
#include <vector>

#include "bench/mesh_bench_util.h"
#include "dismemberment/TriangleMappingJob.h"
#include "engine/jobs/job_system.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_hash_map.h"
#include "engine/jobs/native_list.h"
#include "engine/runtime/runtime.h"

namespace {

using namespace engine;

constexpr int kTriangles = 100000, kVertices = 52000, kSubMeshes = 8;

struct HashMappingJob {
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

// The same remap through a flat table: the new index of each source vertex, -1 for a dropped one.
struct FlatMappingJob {
    NativeArray<int> map;
    NativeArray<int> triangles;
    NativeList<int> kept;
    void execute() {
        const int* m = map.begin();
        const int* t = triangles.begin();
        const int n = triangles.length();
        for (int i = 0; i + 2 < n; i += 3) {
            const int a = m[t[i]], b = m[t[i + 1]], c = m[t[i + 2]];
            if ((a | b | c) >= 0) {
                kept.add(a);
                kept.add(b);
                kept.add(c);
            }
        }
    }
};

struct Fixture {
    NativeHashMap<int, int> map{kVertices, Allocator::Persistent};
    NativeArray<int> flat{kVertices, Allocator::Persistent};
    std::vector<NativeArray<int>> subMeshes;
    std::vector<int> whole;
    NativeArray<JobHandle> handles{kSubMeshes, Allocator::Persistent};

    Fixture() {
        // Neighbouring triangles share vertices, as in a real mesh; the map keeps 90% of the vertices.
        std::mt19937 rng(5);
        int next = 0;
        for (int v = 0; v < kVertices; ++v) {
            flat[v] = -1;
            if (rng() % 10 != 0) {
                flat[v] = next;
                map.set(v, next++);
            }
        }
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
        flat.dispose();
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
    // Seconds for the remap through the flat table on one thread.
    double flatTable() {
        return mesh_bench::secondsPerCall([&] {
            build([&](std::vector<NativeList<int>>& outputs) {
                for (int s = 0; s < kSubMeshes; ++s)
                    run(FlatMappingJob{flat, subMeshes[static_cast<size_t>(s)], outputs[static_cast<size_t>(s)]});
            });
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

using LibraryJob = Quillmarsh::Rendvane::TriangleMappingJob;

void BM_RemapTrianglesOneJobPerSubMesh(benchmark::State& state) {
    Runtime runtime;
    Fixture f;
    mesh_bench::runWithRatio(state, f.lowerBound(), [&] {
        f.build([&](std::vector<NativeList<int>>& outputs) {
            for (int s = 0; s < kSubMeshes; ++s)
                f.handles[s] = schedule(LibraryJob{f.flat, f.subMeshes[static_cast<size_t>(s)], outputs[static_cast<size_t>(s)]});
            JobHandle::completeAll(f.handles);
        });
    });
    state.counters["workers"] = JobSystem::workerCount();
}
BENCHMARK(BM_RemapTrianglesOneJobPerSubMesh)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One thread, against the plain flat-table loop measured in the same run.
template <class Job>
void remapOneThread(benchmark::State& state, Job (*make)(Fixture&, size_t, NativeList<int>&)) {
    Runtime runtime;
    Fixture f;
    const double flat = f.flatTable();
    mesh_bench::runWithRatio(state, f.lowerBound(), [&] {
        f.build([&](std::vector<NativeList<int>>& outputs) {
            for (size_t s = 0; s < static_cast<size_t>(kSubMeshes); ++s) run(make(f, s, outputs[s]));
        });
    });
    state.counters["x_flat_table"] = state.counters["x_lower_bound"] * state.counters["lower_bound_us"] / (flat * 1e6);
    state.counters["Mtriangles/s"] = kTriangles / (state.counters["x_lower_bound"] * state.counters["lower_bound_us"]);
}

void BM_RemapTrianglesOneThread(benchmark::State& state) {
    remapOneThread<LibraryJob>(state, [](Fixture& f, size_t s, NativeList<int>& out) { return LibraryJob{f.flat, f.subMeshes[s], out}; });
}
BENCHMARK(BM_RemapTrianglesOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RemapTrianglesHashMapOneThread(benchmark::State& state) {
    remapOneThread<HashMappingJob>(state, [](Fixture& f, size_t s, NativeList<int>& out) { return HashMappingJob{f.map, f.subMeshes[s], out}; });
}
BENCHMARK(BM_RemapTrianglesHashMapOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RemapTrianglesFlatTableOneThread(benchmark::State& state) {
    Runtime runtime;
    Fixture f;
    mesh_bench::runWithRatio(state, f.lowerBound(), [&] {
        f.build([&](std::vector<NativeList<int>>& outputs) {
            for (int s = 0; s < kSubMeshes; ++s)
                run(FlatMappingJob{f.flat, f.subMeshes[static_cast<size_t>(s)], outputs[static_cast<size_t>(s)]});
        });
    });
}
BENCHMARK(BM_RemapTrianglesFlatTableOneThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
