// A horde of main zombies from the game's zombie template on the first level: patrolling (the player
// beyond their pursuit distance), chasing a live player, and after the player's death, in process and
// with the headless program's fight report watching; per frame, and the first frame (spawning the
// horde and the frame that starts it).
//
// The zombie's dismemberable body carries a kinematic body, a trigger capsule and a joint on each
// bone; BM_HordeWithoutBonePhysics measures the same patrolling horde with those stripped, which is
// the rest of the game's cost.
//
// Counters: us_per_zombie; x_per_zombie_at_10, the cost per zombie against that of a horde of 10 of
// the same kind measured in the same run (1 is flat in the number of zombies); and, with the fight
// report, x_in_process, the time against the same horde without it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "apps/play/combat_report.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "player/PlayerHealth.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

enum Kind : int { kPatrol = 0, kChase = 1, kPlayerDead = 2 };
constexpr int kFrames = 120;  // measured frames of one horde, after it started

struct Box {
    float x0, z0, x1, z1;
    bool contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// The level's obstacles, grown by a zombie's radius and a little.
constexpr Box kObstacles[] = {{-15.6f, -11.6f, -12.4f, -8.4f}, {12.9f, -2.1f, 17.1f, 2.1f}, {-19.4f, 20.6f, -16.6f, 23.4f}};

// Positions on a grid filling the area: beyond the pursuit distance of the player (at z = -35) for a
// patrolling horde, within it (but far from an attack) for a chasing one.
std::vector<Vector3> placesFor(int n, Kind kind) {
    const Box area = kind == kChase ? Box{-27, -10, 27, 4} : Box{-27, 8, 27, 30};
    const float step = std::sqrt((area.x1 - area.x0) * (area.z1 - area.z0) / static_cast<float>(n)) * 0.9f;
    std::vector<Vector3> out;
    for (float z = area.z0; static_cast<int>(out.size()) < n; z += step)
        for (float x = area.x0; x <= area.x1 && static_cast<int>(out.size()) < n; x += step)
            if (std::none_of(std::begin(kObstacles), std::end(kObstacles), [&](const Box& b) { return b.contains(x, z); }))
                out.push_back({x, 0, z});
    return out;
}

RuntimeConfig config() {
    RuntimeConfig c;
    c.assetRoot = GAME_ASSET_DIR;
    return c;
}

// One run of the level with a horde. Only one runtime exists at a time.
class Horde {
public:
    Horde(bool report) : runtime_(config()) {
        Log::setConsoleEnabled(false);
        if (report) play::installCombatReport();
        SceneManager::openScene("scenes/level1.json");
    }
    void spawn(int n, Kind kind, bool bonePhysics = true) {
        const Ref<GameObject> zombie = AssetDatabase::loadPrefab("prefabs/zombie.json");
        for (const Vector3& p : placesFor(n, kind)) {
            const Ref<GameObject> z = instantiate(zombie, p, Quaternion::euler(0, 180, 0));
            if (!bonePhysics && z) stripBonePhysics(*z);
        }
    }
    // The skeleton's joints, bodies and colliders; the zombie's controller and hit box stay.
    static void stripBonePhysics(GameObject& zombie) {
        const Transform* bones = zombie.transform().find("Hips");
        if (!bones) return;
        const Ref<GameObject> hips(&bones->gameObject());
        for (const Ref<Joint>& j : hips->getComponentsInChildren<Joint>(true)) destroyImmediate(j.get());
        for (const Ref<Collider>& c : hips->getComponentsInChildren<Collider>(true)) destroyImmediate(c.get());
        for (const Ref<Rigidbody>& b : hips->getComponentsInChildren<Rigidbody>(true)) destroyImmediate(b.get());
    }
    // The first frame, then the player's death when asked for, then a few frames to settle.
    void settle(Kind kind) {
        runtime_.step();
        if (kind == kPlayerDead)
            if (const Ref<PlayerHealth> player = findObjectOfType<PlayerHealth>()) player->health = 0;
        for (int i = 0; i < 5; ++i) runtime_.step();
    }
    void step() { runtime_.step(); }

private:
    Runtime runtime_;
};

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double secondsPerFrame(int n, Kind kind, bool report, int frames, bool bonePhysics = true) {
    Horde horde(report);
    horde.spawn(n, kind, bonePhysics);
    horde.settle(kind);
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) horde.step();
    return seconds(start) / frames;
}

double firstFrameSeconds(int n, bool report) {
    Horde horde(report);
    const auto start = Clock::now();
    horde.spawn(n, kPatrol);
    horde.step();
    return seconds(start);
}

// The best of `runs`, as the machine is shared.
template <class F>
double best(int runs, F&& f) {
    double b = 1e30;
    for (int i = 0; i < runs; ++i) b = std::min(b, f());
    return b;
}

void perZombieCounters(benchmark::State& state, int n, double perRun, double tenPerRun) {
    state.counters["us_per_zombie"] = perRun / n * 1e6;
    state.counters["x_per_zombie_at_10"] = (perRun / n) / (tenPerRun / 10);
}

void BM_Horde(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const bool report = state.range(1) != 0;
    const int n = static_cast<int>(state.range(2));
    const double ten = best(3, [&] { return secondsPerFrame(10, kind, false, kFrames); });
    const double inProcess = report ? best(1, [&] { return secondsPerFrame(n, kind, false, kFrames); }) : 0;
    Horde horde(report);
    horde.spawn(n, kind);
    horde.settle(kind);
    const auto start = Clock::now();
    for (auto _ : state) horde.step();
    const double perFrame = seconds(start) / static_cast<double>(state.iterations());
    perZombieCounters(state, n, perFrame, ten);
    if (report) state.counters["x_in_process"] = perFrame / inProcess;
}

void hordeArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"kind", "report", "zombies"});
    for (int kind : {kPatrol, kChase, kPlayerDead})
        for (int report : {0, 1})
            for (int n : {10, 100, 1000}) b->Args({kind, report, n});
    b->Iterations(kFrames)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Horde)->Apply(hordeArgs);

void BM_HordeWithoutBonePhysics(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double ten = best(3, [&] { return secondsPerFrame(10, kPatrol, false, kFrames, false); });
    const double withBones = best(1, [&] { return secondsPerFrame(n, kPatrol, false, kFrames); });
    Horde horde(false);
    horde.spawn(n, kPatrol, false);
    horde.settle(kPatrol);
    const auto start = Clock::now();
    for (auto _ : state) horde.step();
    const double perFrame = seconds(start) / static_cast<double>(state.iterations());
    perZombieCounters(state, n, perFrame, ten);
    state.counters["x_with_bone_physics"] = withBones / perFrame;
}
BENCHMARK(BM_HordeWithoutBonePhysics)
    ->ArgNames({"zombies"})
    ->Arg(10)->Arg(100)->Arg(1000)
    ->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_HordeFirstFrame(benchmark::State& state) {
    const bool report = state.range(0) != 0;
    const int n = static_cast<int>(state.range(1));
    const double ten = best(5, [&] { return firstFrameSeconds(10, report); });
    double total = 0;
    for (auto _ : state) {
        const double s = firstFrameSeconds(n, report);
        state.SetIterationTime(s);
        total += s;
    }
    perZombieCounters(state, n, total / static_cast<double>(state.iterations()), ten);
}
BENCHMARK(BM_HordeFirstFrame)
    ->ArgNames({"report", "zombies"})
    ->Args({0, 10})->Args({0, 100})->Args({0, 1000})->Args({1, 10})->Args({1, 100})->Args({1, 1000})
    ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
