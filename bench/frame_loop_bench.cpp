// The frame loop at scale: many objects whose scripts update every frame and keep routines alive;
// 100,000 routines resumed every frame, 100,000 scripts without a per-frame callback and 100,000
// sleeping routines, each against a plain loop of virtual calls and bare coroutine resumes measured
// in the same run; and creating and destroying many objects, against allocating and freeing as many
// blocks of their size.

#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <memory>
#include <vector>

#include "bench/mesh_bench_util.h"
#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_behaviour.h"

namespace {

using namespace engine;

class Spinner : public ScriptBehaviour {
    ENGINE_CLASS(Spinner, ScriptBehaviour)
public:
    float speed = 90;
    int routines = 1;
    ENGINE_FIELDS(speed, routines)

protected:
    void start() override {
        for (int i = 0; i < routines; ++i) startRoutine(pulse(0.1f * static_cast<float>(i + 1)));
    }
    void update() override { transform().rotate({0, speed * Time::deltaTime(), 0}); }

private:
    Routine pulse(float period) {
        for (;;) {
            co_await Wait::seconds(period);
            co_await Wait::frame();
        }
    }
};

void BM_FrameLoop(benchmark::State& state) {
    Runtime runtime;
    const int objects = static_cast<int>(state.range(0));
    const int routinesEach = static_cast<int>(state.range(1));
    for (int i = 0; i < objects; ++i) {
        auto& go = GameObject::create("spinner");
        go.addComponent<Spinner>().routines = routinesEach;
    }
    runtime.step();  // starts
    for (auto _ : state) runtime.step();
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["routines"] = objects * routinesEach;
}
BENCHMARK(BM_FrameLoop)->Args({1000, 1})->Args({10000, 1})->Args({1000, 10})->Unit(benchmark::kMillisecond);

// ---- the references: what a frame of this many callbacks costs at the least ---------------------

struct Ticker {
    virtual ~Ticker() = default;
    virtual void tick() = 0;
};
struct Counter final : Ticker {
    int ticks = 0;
    void tick() override { ++ticks; }
};

struct Bare {
    struct promise_type {
        Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {}
    };
    std::coroutine_handle<promise_type> handle;
};
Bare forever() {
    for (;;) co_await std::suspend_always{};
}

// Seconds for `n` virtual calls on as many objects, plus `resumes` bare coroutine resumes.
double referenceSeconds(int calls, int resumes) {
    std::vector<std::unique_ptr<Ticker>> tickers;
    for (int i = 0; i < calls; ++i) tickers.push_back(std::make_unique<Counter>());
    std::vector<Bare> coroutines;
    for (int i = 0; i < resumes; ++i) coroutines.push_back(forever());
    const double seconds = mesh_bench::secondsPerCall([&] {
        for (auto& t : tickers) t->tick();
        for (Bare& c : coroutines) c.handle.resume();
        benchmark::ClobberMemory();
    });
    for (Bare& c : coroutines) c.handle.destroy();
    return seconds;
}

// Resumes one routine per frame and has no per-frame callback of its own.
class Pulser : public ScriptBehaviour {
    ENGINE_CLASS(Pulser, ScriptBehaviour)
public:
    int routines = 1;
    float sleepSeconds = 0;  // 0: the routines wait one frame at a time
    int resumes = 0;
    ENGINE_FIELDS(routines, sleepSeconds)

protected:
    void start() override {
        for (int i = 0; i < routines; ++i) startRoutine(sleepSeconds > 0 ? sleep() : everyFrame());
    }

private:
    Routine everyFrame() {
        for (;;) {
            ++resumes;
            co_await Wait::frame();
        }
    }
    Routine sleep() {
        for (;;) co_await Wait::seconds(sleepSeconds);
    }
};

// A script with nothing to do per frame.
class Idle : public ScriptBehaviour {
    ENGINE_CLASS(Idle, ScriptBehaviour)
protected:
    void start() override {}
};

// Runs frames of a runtime with `objects` objects carrying a Pulser each, after the frame that starts
// them, and reports the time per frame against `reference` seconds.
void runFrames(benchmark::State& state, Runtime& runtime, double reference) {
    runtime.step();  // starts
    runtime.step();
    mesh_bench::runWithRatio(state, reference, [&] { runtime.step(); });
    state.counters["x_reference"] = state.counters["x_lower_bound"];
    state.counters["reference_us"] = reference * 1e6;
    state.counters.erase("x_lower_bound");
    state.counters.erase("lower_bound_us");
}

void BM_RoutineOnEachObject(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double reference = referenceSeconds(n, n);
    Runtime runtime;
    for (int i = 0; i < n; ++i) GameObject::create("pulser").addComponent<Pulser>();
    runFrames(state, runtime, reference);
    state.counters["routines"] = n;
}
BENCHMARK(BM_RoutineOnEachObject)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same number of routines on a hundredth as many objects.
void BM_RoutinesOnFewObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double reference = referenceSeconds(n / 100, n);
    Runtime runtime;
    for (int i = 0; i < n / 100; ++i) GameObject::create("pulser").addComponent<Pulser>().routines = 100;
    runFrames(state, runtime, reference);
    state.counters["routines"] = n;
}
BENCHMARK(BM_RoutinesOnFewObjects)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScriptsWithoutFrameCallbacks(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double reference = referenceSeconds(n, 0);
    Runtime runtime;
    for (int i = 0; i < n; ++i) GameObject::create("idle").addComponent<Idle>();
    runFrames(state, runtime, reference);
    state.counters["scripts"] = n;
}
BENCHMARK(BM_ScriptsWithoutFrameCallbacks)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SleepingRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double reference = referenceSeconds(0, n);
    Runtime runtime;
    for (int i = 0; i < n / 100; ++i) {
        Pulser& p = GameObject::create("sleeper").addComponent<Pulser>();
        p.routines = 100;
        p.sleepSeconds = 1e6f;
    }
    runFrames(state, runtime, reference);
    state.counters["routines"] = n;
}
BENCHMARK(BM_SleepingRoutines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- creating and destroying ---------------------------------------------------------------------

// Creates `n` objects with a script each and destroys them all at the end of a frame; the counters
// give each half per object, against allocating and freeing `n` blocks of an object's size.
void BM_CreateAndDestroyObjects(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int n = static_cast<int>(state.range(0));
    struct Block {
        alignas(16) unsigned char bytes[sizeof(GameObject) + sizeof(Transform) + sizeof(Idle)];
    };
    const double reference = mesh_bench::secondsPerCall([&] {
        std::vector<std::unique_ptr<Block>> blocks;
        blocks.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) blocks.push_back(std::make_unique<Block>());
        benchmark::DoNotOptimize(blocks.data());
    });
    Runtime runtime;
    double create = 0, destroyed = 0;
    std::vector<GameObject*> made(static_cast<size_t>(n));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) {
            made[static_cast<size_t>(i)] = &GameObject::create("object");
            made[static_cast<size_t>(i)]->addComponent<Idle>();
        }
        runtime.step();
        const auto t1 = Clock::now();
        for (GameObject* o : made) engine::destroy(o);
        runtime.step();
        const auto t2 = Clock::now();
        create += std::chrono::duration<double>(t1 - t0).count();
        destroyed += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["create_ns_each"] = create / runs / n * 1e9;
    state.counters["destroy_ns_each"] = destroyed / runs / n * 1e9;
    state.counters["x_reference"] = (create + destroyed) / runs / reference;
    state.counters["reference_ns_each"] = reference / n * 1e9;
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
