// Jobs and native collections: a batch against the single-threaded mode, single jobs, the leak and
// double-dispose checks, and the containers themselves.

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/jobs/job_system.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_hash_map.h"
#include "engine/jobs/native_hash_set.h"
#include "engine/jobs/native_list.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

using JobsTest = testing_support::EngineTest;

// Keeps the triangles whose three corners are in the map and writes them remapped.
struct TriangleMappingJob {
    NativeHashMap<int, int> map;       // read only
    NativeArray<int> sourceTriangles;  // read only
    NativeList<int> keptTriangles;     // this job's own output

    // The bound t + 2 skips an incomplete triangle at the end. The && chain stops at the first
    // missing corner, so a, b and c are read only when all three lookups have filled them.
    // Triangles are kept in source order, which makes the output independent of the thread that
    // runs the job.
    void execute() {
        for (int t = 0; t + 2 < sourceTriangles.length(); t += 3) {
            int a, b, c;
            if (map.tryGetValue(sourceTriangles[t], a) && map.tryGetValue(sourceTriangles[t + 1], b) &&
                map.tryGetValue(sourceTriangles[t + 2], c)) {
                keptTriangles.add(a);
                keptTriangles.add(b);
                keptTriangles.add(c);
            }
        }
    }
};

// Remaps 12 sub-meshes of random triangles through a map that keeps two vertices in three.
std::vector<std::vector<int>> remapBatch(uint32_t seed) {
    // The generator's sequence is fixed by the standard, so the same seed builds the same input on
    // each call. That is what lets results from separate calls be compared.
    std::mt19937 rng(seed);
    const int vertices = 3000;
    NativeHashMap<int, int> map(vertices, Allocator::Persistent);
    int next = 0;
    // Vertices 1, 4, 7 and so on are left out and the others are numbered without gaps: 0 becomes
    // 0, 2 becomes 1, 3 becomes 2, 5 becomes 3.
    for (int v = 0; v < vertices; ++v)
        if (v % 3 != 1) map.set(v, next++);
    std::vector<NativeArray<int>> sources;
    std::vector<NativeList<int>> outputs;
    NativeArray<JobHandle> handles(12, Allocator::Persistent);
    // Everything the jobs use is built before the first one is scheduled. The index counts run
    // from 1500 for s = 0 to 4800 for s = 11, so the jobs differ in length.
    for (int s = 0; s < 12; ++s) {
        std::vector<int> tris(3 * (500 + 100 * s));
        for (int& i : tris) i = static_cast<int>(rng() % vertices);
        sources.emplace_back(tris, Allocator::Persistent);
        // The capacity equals the number of source indexes, which is the most a job can keep.
        outputs.emplace_back(static_cast<int>(tris.size()), Allocator::TempJob);
    }
    // The jobs share only the map, which they just read, and each writes to its own list, so no
    // order between them is needed. The copies in the job refer to the same data as the containers
    // here.
    for (int s = 0; s < 12; ++s) handles[s] = schedule(TriangleMappingJob{map, sources[static_cast<size_t>(s)], outputs[static_cast<size_t>(s)]});
    // Nothing below may run earlier: the outputs are not complete and the map and sources are
    // still in use until the jobs are done.
    JobHandle::completeAll(handles);
    std::vector<std::vector<int>> result;
    for (auto& o : outputs) {
        // The values are copied to an ordinary vector first, since the list's memory is gone after
        // dispose.
        result.push_back(o.toVector());
        o.dispose();
    }
    for (auto& a : sources) a.dispose();
    handles.dispose();
    map.dispose();
    return result;
}

// The single-threaded result is the reference. It is compared with runs on 0, 1 and 3 workers,
// five times each, so that different timings get a chance to show a difference.
TEST_F(JobsTest, ABatchGivesTheSameOutputAsTheSingleThreadedMode) {
    JobSystem::setSingleThreaded(true);
    const std::vector<std::vector<int>> expected = remapBatch(7);
    JobSystem::setSingleThreaded(false);
    for (int workers : {0, 1, 3}) {
        SCOPED_TRACE(workers);
        JobSystem::setWorkerCount(workers);
        for (int round = 0; round < 5; ++round) EXPECT_EQ(remapBatch(7), expected);
    }
    // The worker count is static state, so the last value of the loop is not left standing.
    JobSystem::setWorkerCount(0);
    // Two vertices in three survive, so about (2/3)^3 of the triangles.
    size_t kept = 0, total = 0;
    // Both sums count indexes, not triangles. The total is 3 * (12 * 500 + 100 * 66) = 37800, or
    // 12600 triangles, enough for the kept share to lie well within 0.02 of 8/27, about 0.296.
    for (size_t s = 0; s < expected.size(); ++s) {
        kept += expected[s].size();
        total += 3 * (500 + 100 * s);
    }
    EXPECT_NEAR(static_cast<double>(kept) / static_cast<double>(total), 8.0 / 27.0, 0.02);
    EXPECT_EQ(NativeLeakDetection::liveAllocations(), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// The array member shares its data with the caller's array, so the caller sees the values once the
// job is complete.
struct FillJob {
    NativeArray<int> out;
    int value;
    void execute() {
        for (int& v : out) v = value;
    }
};

// The list is a temporary that ends with the statement without a dispose, so the leak happens on
// whichever thread runs the job.
struct LeakingJob {
    void execute() { NativeList<int>(4, Allocator::TempJob).add(1); }
};

struct ThrowingJob {
    void execute() { throw std::runtime_error("job failed"); }
};

TEST_F(JobsTest, ASingleJobIsWaitedForAtOnceAndRethrowsWhatItThrew) {
    NativeArray<int> out(1000, Allocator::TempJob);
    JobHandle h = schedule(FillJob{out, 7});
    h.complete();
    EXPECT_TRUE(h.isCompleted());
    h.complete();  // twice is fine
    EXPECT_EQ(out[999], 7);
    // run() returns only when the job is done, so the result can be read on the next line without
    // a handle.
    run(FillJob{out, 9});
    EXPECT_EQ(out[0], 9);
    out.dispose();
    // A default handle stands for no job and counts as completed, so waiting code needs no special
    // case for it.
    EXPECT_TRUE(JobHandle().isCompleted());

    // The exception does not leave schedule() or end a worker; it is kept and thrown again in the
    // thread that calls complete().
    JobHandle failing = schedule(ThrowingJob{});
    EXPECT_THROW(failing.complete(), std::runtime_error);
    // Dropping a handle without waiting is allowed; the job still finishes.
    NativeArray<int> dropped(10, Allocator::TempJob);
    schedule(FillJob{dropped, 1});
    JobSystem::setWorkerCount(0);  // waits for it
    EXPECT_EQ(dropped[3], 1);
    dropped.dispose();
}

TEST_F(JobsTest, LeakDetectionCatchesAMissingDispose) {
    {
        // The list leaves its scope undisposed. The message reports its 1 element in use, at the 4
        // bytes of an int.
        NativeList<int> forgotten(Allocator::Persistent);
        forgotten.add(1);
    }
    EXPECT_TRUE(log.contains("A NativeList of 1 elements (4 bytes each) allocated with Persistent"));
    EXPECT_TRUE(log.contains("was never disposed"));

    // Clearing the log lets each later check see only the messages of its own step.
    log.clear();
    NativeHashSet<int> kept(8, Allocator::Persistent);
    EXPECT_EQ(NativeLeakDetection::liveAllocations(), 1);
    // Reporting returns the number of live allocations but frees nothing, so the set can still be
    // disposed below.
    EXPECT_EQ(NativeLeakDetection::reportLeaks(), 1);
    EXPECT_TRUE(log.contains("A NativeHashSet"));
    kept.dispose();
    EXPECT_EQ(NativeLeakDetection::liveAllocations(), 0);

    // A Temp allocation must go within its frame, a TempJob one within four.
    log.clear();
    NativeArray<float> temp(4, Allocator::Temp), tempJob(4, Allocator::TempJob);
    frames(1);
    EXPECT_TRUE(log.contains("allocated with Temp"));
    EXPECT_FALSE(log.contains("allocated with TempJob"));
    // Six frames have now passed in all, beyond the four a TempJob allocation is allowed.
    frames(5);
    EXPECT_TRUE(log.contains("allocated with TempJob"));
    EXPECT_EQ(log.count(LogLevel::Error), 2);  // each reported once
    temp.dispose();
    tempJob.dispose();

    // A leak inside a job is logged on the main thread, at the next report.
    log.clear();
    // The job is complete here, but its message is held back until the next frame, as the two
    // checks around frames(1) show.
    schedule(LeakingJob{}).complete();
    EXPECT_FALSE(log.contains("never disposed"));
    frames(1);
    EXPECT_TRUE(log.contains("A NativeList of 1 elements"));
}

// A plain test without the fixture, because it must end the Runtime itself. The array is declared
// outside that scope to outlive it, and the capture is declared first so that it is still
// listening when the Runtime is destroyed.
TEST(JobsRunTest, AllocationsLeftAtTheEndOfTheRunAreReported) {
    LogCapture log;
    NativeArray<int> survivor;
    {
        Runtime runtime;
        survivor = NativeArray<int>(3, Allocator::Persistent);
    }
    EXPECT_TRUE(log.contains("A NativeArray of 3 elements"));
    survivor.dispose();
}

TEST_F(JobsTest, ASecondDisposeIsReportedAndDoesNothing) {
    NativeArray<int> a(4, Allocator::Persistent);
    NativeArray<int> copy = a;
    a[2] = 5;
    EXPECT_EQ(copy[2], 5);  // copies share the data
    // Disposing one copy invalidates them all: a also reports that it is not created and has
    // length 0, so a stale copy can be detected.
    copy.dispose();
    EXPECT_FALSE(a.isCreated());
    EXPECT_EQ(a.length(), 0);
    a.dispose();
    EXPECT_TRUE(log.contains("disposed twice"));
    a.dispose();
    NativeList<int>().dispose();
    // Three errors: two for the repeated a.dispose() and one for disposing a default list that
    // never had any memory.
    EXPECT_EQ(log.count(LogLevel::Error), 3);
    EXPECT_EQ(NativeLeakDetection::liveAllocations(), 0);
}

#if !defined(__SANITIZE_THREAD__)
TEST(JobsDeathTest, AnIndexOutOfRangeStopsTheProgram) {
    // This style starts the test program afresh for the child process. A bare fork would copy only
    // the calling thread, which is unreliable when worker threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            NativeArray<int> a(3, Allocator::Persistent);
            a[3] = 1;
        },
        "NativeArray: index 3 is out of range");
}
#endif

// The same random operations are applied to the engine's containers and the standard ones. Only
// 2000 keys serve 20000 steps, so keys are often added again after removal, and the capacities of
// 4 and 0 force the containers to grow.
TEST_F(JobsTest, HashMapsAndSetsBehaveLikeTheStandardContainers) {
    std::mt19937 rng(3);
    NativeHashMap<int, int> map(4, Allocator::Persistent);
    NativeHashSet<int> set(0, Allocator::Persistent);
    std::unordered_map<int, int> refMap;
    std::unordered_set<int> refSet;
    for (int i = 0; i < 20000; ++i) {
        const int key = static_cast<int>(rng() % 2000) - 1000;
        switch (rng() % 4) {
            // tryAdd must leave an existing value alone, as emplace does; the comparison of values
            // after the loop would show an overwrite.
            case 0: EXPECT_EQ(map.tryAdd(key, i), refMap.emplace(key, i).second); break;
            case 1:
                map.set(key, i);
                refMap[key] = i;
                break;
            case 2: EXPECT_EQ(map.remove(key), refMap.erase(key) == 1); break;
            default: EXPECT_EQ(set.add(key), refSet.insert(key).second); break;
        }
        // This removal runs besides the chosen operation and uses the neighbouring key, so it
        // often asks for a key that is absent.
        if (i % 7 == 0) {
            EXPECT_EQ(set.remove(key + 1), refSet.erase(key + 1) == 1);
        }
    }
    ASSERT_EQ(map.count(), static_cast<int>(refMap.size()));
    // The whole key range is checked, not just the stored keys, so a removed key that can still be
    // found is noticed too.
    for (int key = -1000; key < 1000; ++key) {
        int value = -1;
        const auto it = refMap.find(key);
        ASSERT_EQ(map.tryGetValue(key, value), it != refMap.end()) << key;
        if (it != refMap.end()) {
            ASSERT_EQ(value, it->second);
        }
        ASSERT_EQ(set.contains(key), refSet.count(key) == 1) << key;
    }
    NativeArray<int> keys = map.getKeyArray(Allocator::Temp);
    EXPECT_EQ(keys.length(), map.count());
    keys.dispose();
    map.clear();
    // The reference map was not cleared, so its first key is one that the engine's map held until
    // the line above.
    EXPECT_FALSE(map.containsKey(refMap.begin()->first));
    map.dispose();
    set.dispose();

    NativeList<int> list(2, Allocator::Temp);
    // The list holds 0, 10, 20, 30, 40. Removing index 1 by swapping moves the last element there:
    // 0, 40, 20, 30. The ordinary removal of index 0 then shifts the rest down: 40, 20, 30.
    for (int i = 0; i < 5; ++i) list.add(i * 10);
    list.removeAtSwapBack(1);
    list.removeAt(0);
    EXPECT_EQ(list.toVector(), (std::vector<int>{40, 20, 30}));
    NativeArray<int> arr = list.toArray(Allocator::Temp);
    EXPECT_EQ(arr.toVector(), list.toVector());
    arr.dispose();
    list.dispose();
}

}  // namespace
