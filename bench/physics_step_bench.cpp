// One frame of a busy scene: dynamic bodies piling onto a floor while character controllers walk.
// Each benchmark iteration is one frame at the fixed step (one physics step, every controller moved
// once).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/runtime.h"

namespace {

using namespace engine;

void BM_PhysicsFrame(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    const int controllers = static_cast<int>(state.range(1));
    RuntimeConfig config;
    // Frame time and fixed step must stay equal for runtime.step() to hold one physics step; a
    // frame twice as long would call for two.
    config.frameTime = config.fixedDeltaTime = 0.02f;
    Runtime runtime(config);
    Random::initState(7);

    auto& floor = GameObject::create("floor");
    // The box is 1 high and centred at -0.5, which puts the floor's surface at y = 0. The crates,
    // centred at 0.5, stand on it.
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({200, 1, 200});
    for (int i = 0; i < 40; ++i) {  // walls and crates for the walkers to meet
        auto& crate = GameObject::create("crate");
        crate.transform().setPosition({Random::range(-40.0f, 40.0f), 0.5f, Random::range(-40.0f, 40.0f)});
        crate.addComponent<BoxCollider>().setSize({Random::range(1.0f, 4.0f), 1, Random::range(1.0f, 4.0f)});
    }
    // Bodies in columns over the middle, alternating spheres and boxes.
    for (int i = 0; i < bodies; ++i) {
        auto& go = GameObject::create("body");
        // Each layer holds 10 x 10 bodies, and the integer divisions pick row and layer. Body 237
        // is column 7, row 3, layer 2: x = 3.5, y = 3.4, z = -2.5.
        go.transform().setPosition({static_cast<float>(i % 10) * 1.5f - 7, 1 + static_cast<float>(i / 100) * 1.2f,
                                    static_cast<float>((i / 10) % 10) * 1.5f - 7});
        // The parity of i is also the parity of its column, so a vertical stack holds one shape
        // and the shapes alternate along x.
        if (i % 2) go.addComponent<SphereCollider>().setRadius(0.5f);
        else go.addComponent<BoxCollider>();
        go.addComponent<Rigidbody>();
    }
    std::vector<CharacterController*> walkers;
    std::vector<Vector3> headings;
    for (int i = 0; i < controllers; ++i) {
        auto& go = GameObject::create("walker");
        // Walkers start evenly spaced on a circle of radius 30, each heading for the centre. With
        // 200 of them, walker 50 has a = PI / 2: it starts at z = 30 and heads along -z.
        const float a = static_cast<float>(i) * 2 * mathf::PI / static_cast<float>(std::max(controllers, 1));
        go.transform().setPosition({30 * std::cos(a), 0.1f, 30 * std::sin(a)});
        auto& cc = go.addComponent<CharacterController>();
        cc.setCenter({0, 1, 0});
        walkers.push_back(&cc);
        headings.push_back(Vector3(-std::cos(a), 0, -std::sin(a)));
    }
    for (auto _ : state) {
        // A walker moves 4 units a second, 0.08 a frame, plus 0.2 down to keep it pressed to the
        // floor. The 0.02 here must match the configured step, or the speed changes. Headings stay
        // fixed, so an unobstructed walker passes the centre after 375 frames and goes on
        // outwards.
        for (size_t i = 0; i < walkers.size(); ++i) walkers[i]->move(headings[i] * (4 * 0.02f) + Vector3(0, -0.2f, 0));
        runtime.step();
    }
    state.counters["bodies"] = bodies;
    state.counters["controllers"] = controllers;
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The first pair runs both loads together; the other two run bodies and controllers alone, so that
// their costs can be told apart.
BENCHMARK(BM_PhysicsFrame)->Args({500, 200})->Args({500, 0})->Args({0, 200})->Unit(benchmark::kMillisecond);

}  // namespace
