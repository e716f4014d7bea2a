#pragma once
// Shared by the benchmarks: timing the lower bound of a piece of work and
// reporting a benchmark's time as a ratio to it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace mesh_bench {

using Clock = std::chrono::steady_clock;

// Seconds per call of `fn`: the best of several batches, each long enough to time.
template <class F>
double secondsPerCall(F&& fn) {
    double best = 1e30;
    for (int batch = 0; batch < 7; ++batch) {
        int calls = 0;
        const auto start = Clock::now();
        double elapsed = 0;
        do {
            fn();
            ++calls;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < 0.02);
        best = std::min(best, elapsed / calls);
    }
    return best;
}

// Runs `fn` in the benchmark loop and adds the counter "x_lower_bound": its time per iteration
// divided by `lowerBound` seconds.
template <class F>
void runWithRatio(benchmark::State& state, double lowerBound, F&& fn) {
    int64_t n = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        fn();
        ++n;
    }
    const double per = std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(std::max<int64_t>(n, 1));
    state.counters["x_lower_bound"] = per / lowerBound;
    state.counters["lower_bound_us"] = lowerBound * 1e6;
}

}  // namespace mesh_bench
