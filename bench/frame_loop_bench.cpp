// The frame loop with many objects whose scripts update every frame and keep routines alive.

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_behaviour.h"

namespace {

class Spinner : public engine::ScriptBehaviour {
    ENGINE_CLASS(Spinner, engine::ScriptBehaviour)
public:
    float speed = 90;
    int routines = 1;
    ENGINE_FIELDS(speed, routines)

protected:
    void start() override {
        for (int i = 0; i < routines; ++i) startRoutine(pulse(0.1f * static_cast<float>(i + 1)));
    }
    void update() override { transform().rotate({0, speed * engine::Time::deltaTime(), 0}); }

private:
    engine::Routine pulse(float period) {
        for (;;) {
            co_await engine::Wait::seconds(period);
            co_await engine::Wait::frame();
        }
    }
};

void BM_FrameLoop(benchmark::State& state) {
    engine::Runtime runtime;
    const int objects = static_cast<int>(state.range(0));
    const int routinesEach = static_cast<int>(state.range(1));
    for (int i = 0; i < objects; ++i) {
        auto& go = engine::GameObject::create("spinner");
        go.addComponent<Spinner>().routines = routinesEach;
    }
    runtime.step();  // starts
    for (auto _ : state) runtime.step();
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["routines"] = objects * routinesEach;
}
BENCHMARK(BM_FrameLoop)->Args({1000, 1})->Args({10000, 1})->Args({1000, 10})->Unit(benchmark::kMillisecond);

}  // namespace
