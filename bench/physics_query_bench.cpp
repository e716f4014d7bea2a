// Ray casts against a field of static colliders: 10,000 rays per iteration through 1,000 boxes,
// spheres and capsules scattered over 100 × 100 units. The lower bound a cast cannot beat is one
// exact shape test per candidate the broad phase returns; the counters give the rate and how many
// rays hit.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/runtime.h"

namespace {

using namespace engine;

// The runtime is declared first, so it exists before the constructor body creates objects and is
// destroyed after the two vectors. Origins and directions are parallel: ray i uses element i of
// both.
struct Field {
    Runtime runtime;
    std::vector<Vector3> origins, directions;

    Field(int colliders, int rays) {
        // A fixed seed gives each run the same field and rays. Colliders and rays draw from one
        // sequence, so an extra draw in the first loop also changes all the rays.
        Random::initState(11);
        for (int i = 0; i < colliders; ++i) {
            auto& go = GameObject::create("c");
            go.transform().setPosition({Random::range(-50.0f, 50.0f), Random::range(0.0f, 10.0f), Random::range(-50.0f, 50.0f)});
            go.transform().setRotation(Random::rotation());
            // Layers cycle by four and shapes by three, so the pairing repeats every 12 colliders
            // and each shape occurs on each of layers 0 to 3.
            go.setLayer(i % 4);
            switch (i % 3) {
                case 0: go.addComponent<BoxCollider>().setSize({Random::range(0.5f, 3.0f), Random::range(0.5f, 3.0f), 1}); break;
                case 1: go.addComponent<SphereCollider>().setRadius(Random::range(0.3f, 1.5f)); break;
                default: go.addComponent<CapsuleCollider>().setRadius(Random::range(0.2f, 0.8f)); break;
            }
        }
        for (int i = 0; i < rays; ++i) {
            origins.push_back({Random::range(-50.0f, 50.0f), Random::range(0.0f, 10.0f), Random::range(-50.0f, 50.0f)});
            directions.push_back(Random::onUnitSphere());
        }
    }
};

// Argument 0 limits the rays to 20 units and argument 1 leaves them unlimited; the field is the
// same for both.
void BM_Raycasts(benchmark::State& state) {
    const bool infinite = state.range(0) != 0;
    Field field(1000, 10000);
    int hits = 0;
    for (auto _ : state) {
        // Restarting the count on each pass leaves the hits of a single pass after the loop, which
        // is why the share below divides by 10,000 and not by all rays cast: 4,200 hits give 0.42.
        hits = 0;
        for (size_t i = 0; i < field.origins.size(); ++i) {
            RaycastHit hit;
            hits += Physics::raycast(field.origins[i], field.directions[i], hit, infinite ? mathf::Infinity : 20.0f,
                                     Physics::DefaultRaycastLayers);
        }
        benchmark::DoNotOptimize(hits);
    }
    // The value is the total number of rays, and kIsRate divides it by the measured time: 50
    // iterations in 2 seconds report 250,000 rays/s.
    state.counters["rays/s"] = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit share"] = hits / 10000.0;
}
BENCHMARK(BM_Raycasts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Uses the same seed and counts as the ray casts, so its origins and directions equal theirs and
// the 20-unit ray run is the one to compare with. The hits are summed just to keep the casts from
// being optimized away.
void BM_SphereCasts(benchmark::State& state) {
    Field field(1000, 10000);
    for (auto _ : state) {
        int hits = 0;
        for (size_t i = 0; i < field.origins.size(); ++i) {
            RaycastHit hit;
            hits += Physics::sphereCast(field.origins[i], 0.25f, field.directions[i], hit, 20.0f);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["casts/s"] = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SphereCasts)->Unit(benchmark::kMillisecond);

}  // namespace
