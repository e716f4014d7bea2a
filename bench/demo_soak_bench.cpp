// The dismemberment demonstration soak: the demo scene (build index 10) played for 10,000 frames, its
// characters blown apart, cut (a ragdoll limb among the cuts), turned into a ragdoll and reset in a
// loop of clicks and keys through the engine's own input, as the demo's scripted input does. Nothing
// may pile up: it prints the part pool's and the blood pool's counts, the assets, the live native
// allocations and the scene objects after the first loop (the reference: everything made once) and
// after the last, with the ratio of last to first. Run by hand:
//
//   ./build/release/bench/bench_demo_soak          (DEMO_SOAK_FRAMES=N for another number of frames)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dismemberment/Rendvane.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_settings.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/jobs/allocator.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "shared/tools/QMPool.h"

namespace {

using Quillmarsh::Rendvane::Rendvane;
using Quillmarsh::Shared::Tools::QMPool;

constexpr int kDemoScene = 10;
constexpr int kLoopFrames = 125;  // one loop of clicks and keys; 10,000 frames are 80 loops

int soakFrames() {
    const char* v = std::getenv("DEMO_SOAK_FRAMES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 10000;
}

struct Footprint {
    int partsOut = 0, partsWaiting = 0, bloodOut = 0, bloodWaiting = 0;
    size_t assets = 0, sceneObjects = 0;
    int nativeAllocations = 0;

    static Footprint now() {
        Footprint f;
        if (const auto part = engine::AssetDatabase::loadPrefab("prefabs/dismemberment_part.json")) {
            f.partsOut = QMPool::GetCountActive(*part);
            f.partsWaiting = QMPool::GetCountInactive(*part);
        }
        if (const auto blood = engine::AssetDatabase::loadPrefab("prefabs/blood_burst.json")) {
            f.bloodOut = QMPool::GetCountActive(*blood);
            f.bloodWaiting = QMPool::GetCountInactive(*blood);
        }
        f.assets = engine::AssetStore::count();
        f.sceneObjects = engine::findObjectsOfType<engine::Transform>(true).size();
        f.nativeAllocations = engine::NativeLeakDetection::liveAllocations();
        return f;
    }
    void print(const char* when, int frame) const {
        std::printf("demo soak %s (frame %5d): parts %3d out %3d waiting, blood %3d out %3d waiting, %5zu assets, "
                    "%4d native allocations, %5zu scene objects\n",
                    when, frame, partsOut, partsWaiting, bloodOut, bloodWaiting, assets, nativeAllocations,
                    sceneObjects);
        std::fflush(stdout);
    }
};

void click(engine::Vector3 world, engine::KeyCode button) {
    const engine::Ref<engine::Camera> camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 screen = camera->worldToScreenPoint(world);
    engine::Input::driver().moveMouse({screen.x, screen.y});
    engine::Input::driver().tap(button);
}

engine::Vector3 boneAt(const char* character, const char* bone) {
    const engine::Ref<engine::GameObject> o = engine::GameObject::find(character);
    if (!o) return {};
    const engine::Ref<Rendvane> r = o->getComponent<Rendvane>();
    for (const auto& b : r->bones)
        if (b && b->name() == bone)
            if (const auto c = b->gameObject().getComponent<engine::Collider>()) return c->bounds().center;
    return {};
}

// What a loop does at each of its frames: the demo's clicks and keys.
void loopStep(int frame) {
    switch (frame) {
        case 5: click(boneAt("Middle Character", "Spine"), engine::KeyCode::Mouse1); break;
        case 20: click(boneAt("Left Character", "UpperArm"), engine::KeyCode::Mouse0); break;
        case 35: click(boneAt("Left Character", "Leg"), engine::KeyCode::Mouse0); break;
        case 50: click(boneAt("Right Character", "UpperArm"), engine::KeyCode::Mouse0); break;
        case 65: engine::Input::driver().tap(engine::KeyCode::R); break;
        case 115: engine::Input::driver().tap(engine::KeyCode::Space); break;
        default: break;
    }
}

void BM_DemoSoak(benchmark::State& state) {
    engine::RuntimeConfig config;
    config.assetRoot = GAME_ASSET_DIR;
    engine::Runtime runtime(config);
    engine::Log::setConsoleEnabled(false);
    int errors = 0;
    const int sink = engine::Log::addSink([&](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Error) ++errors;
    });
    if (auto layers = engine::AssetDatabase::load<engine::LayerSettingsAsset>("settings/layers.json")) layers->install();
    engine::Input::setSource(nullptr);  // the programmatic driver
    engine::SceneManager::loadBuildList("build.json");
    engine::SceneManager::openBuildIndex(kDemoScene);
    runtime.step();

    const int total = std::max(1, soakFrames() / kLoopFrames) * kLoopFrames;
    Footprint first, last;
    int frame = 0;
    for (auto _ : state) {
        for (; frame < total; ++frame) {
            loopStep(frame % kLoopFrames);
            runtime.step();
            if (frame == kLoopFrames - 1) {
                first = Footprint::now();
                first.print("after the first loop", frame + 1);
            }
        }
    }
    last = Footprint::now();
    last.print("after the last loop ", frame);
    const bool flat = last.partsOut == first.partsOut && last.partsWaiting == first.partsWaiting &&
                      last.bloodOut == first.bloodOut && last.bloodWaiting == first.bloodWaiting &&
                      last.assets == first.assets && last.nativeAllocations == first.nativeAllocations &&
                      last.sceneObjects == first.sceneObjects;
    std::printf("demo soak: %s; assets last/first %.3f, scene objects last/first %.3f, %d errors\n",
                flat ? "flat" : "NOT flat", double(last.assets) / double(std::max<size_t>(1, first.assets)),
                double(last.sceneObjects) / double(std::max<size_t>(1, first.sceneObjects)), errors);
    state.counters["assets_ratio"] = double(last.assets) / double(std::max<size_t>(1, first.assets));
    state.counters["flat"] = flat ? 1 : 0;
    engine::Log::removeSink(sink);
    engine::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_DemoSoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
