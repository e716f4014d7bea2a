// The play-through soak: the scripted play-through (intro, menu, the kill-all level, the collect level,
// back to the menu) played again and again in one run, with the headless program's fight report, as a
// player's long session would. Memory must stay flat: it prints the heap in use, the scene objects and
// the assets after the first cycle (the reference: every asset loaded once), every tenth of the run,
// and after the last cycle, with the ratio of last to first. Run by hand; 1,000 cycles take minutes:
//
//   ./build/release/bench/bench_play_soak          (PLAY_SOAK_CYCLES=N for another number of cycles)

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "apps/play/combat_report.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_settings.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "engine/input/touch_controls.h"
#include "engine/io/storage.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr int kFramesPerCycle = 4400;  // the play-through ends in the menu before this
constexpr int kMenu = 1;
constexpr int kCollectLevel = 4;

int soakCycles() {
    const char* v = std::getenv("PLAY_SOAK_CYCLES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 1000;
}

// The play-through's timeline, its frames counted from the frame a cycle starts.
class CycleInput final : public engine::InputSource {
public:
    CycleInput(std::unique_ptr<engine::InputTimeline> timeline, int startFrame)
        : timeline_(std::move(timeline)), start_(startFrame) {}
    void poll(int frame, std::vector<engine::InputEvent>& out) override { timeline_->poll(frame - start_, out); }

private:
    std::unique_ptr<engine::InputTimeline> timeline_;
    int start_;
};

struct Footprint {
    size_t heapBytes = 0;  // in use, from the allocator
    size_t sceneObjects = 0;
    size_t assets = 0;

    static Footprint now() {
        const struct mallinfo2 m = mallinfo2();
        return {m.uordblks + m.hblkhd, engine::findObjectsOfType<engine::Transform>(true).size(),
                engine::AssetStore::count()};
    }
    void print(long long cycle) const {
        std::printf("play soak after cycle %5lld: heap %10.1f KB, %5zu scene objects, %5zu assets\n", cycle,
                    double(heapBytes) / 1e3, sceneObjects, assets);
        std::fflush(stdout);  // the run is long: show it as it goes
    }
};

// One runtime for the whole soak, set up as the headless program sets itself up.
class Soak {
public:
    Soak() : runtime_(config()) {
        engine::Log::setConsoleEnabled(false);
        sink_ = engine::Log::addSink([this](const engine::LogMessage& m) {
            if (m.level == engine::LogLevel::Error) ++errors;
        });
        std::filesystem::remove_all(dataDir_);
        engine::Storage::setPersistentDataPath(dataDir_.string());
        if (auto layout = engine::AssetDatabase::load<engine::TouchLayoutAsset>("settings/touch_layout.json"))
            engine::TouchControls::useLayout(*layout);
        if (auto layers = engine::AssetDatabase::load<engine::LayerSettingsAsset>("settings/layers.json"))
            layers->install();
        play::installCombatReport();
        engine::SceneManager::loadBuildList("build.json");
    }
    ~Soak() {
        engine::Log::removeSink(sink_);
        engine::Log::setConsoleEnabled(true);
        engine::Storage::setPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // Boots the intro and plays the play-through; true when it reached the collect level and came back
    // to the menu.
    bool cycle() {
        auto timeline = engine::InputTimeline::load(GAME_ASSET_DIR "/input/play_through.json");
        if (!timeline) return false;
        engine::Input::setSource(std::make_unique<CycleInput>(std::move(timeline), engine::Time::frameCount()));
        if (!engine::SceneManager::openBuildIndex(0).isValid()) return false;
        bool collectLevel = false;
        for (int i = 0; i < kFramesPerCycle; ++i) {
            runtime_.step();
            collectLevel |= engine::SceneManager::activeScene().buildIndex() == kCollectLevel;
        }
        return collectLevel && engine::SceneManager::activeScene().buildIndex() == kMenu;
    }

    int errors = 0;

private:
    static engine::RuntimeConfig config() {
        engine::RuntimeConfig c;
        c.assetRoot = GAME_ASSET_DIR;
        return c;
    }

    engine::Runtime runtime_;
    const std::filesystem::path dataDir_ =
        std::filesystem::temp_directory_path() / ("play-soak-" + std::to_string(::getpid()));
    int sink_ = 0;
};

// Heap growth in bytes a cycle from `from` (after cycle a) to `to` (after cycle b).
double growthPerCycle(const Footprint& from, long long a, const Footprint& to, long long b) {
    return (double(to.heapBytes) - double(from.heapBytes)) / double(std::max(1LL, b - a));
}

void BM_PlayThroughSoak(benchmark::State& state) {
    Soak soak;
    int played = soak.cycle() ? 1 : 0;
    const Footprint first = Footprint::now();
    first.print(1);
    const long long total = 1 + state.max_iterations;
    const long long half = std::max(1LL, total / 2);
    Footprint middle = first;
    long long cycle = 1;
    for (auto _ : state) {
        played += soak.cycle() ? 1 : 0;
        ++cycle;
        if (cycle == half) middle = Footprint::now();
        if (cycle % std::max(1LL, total / 10) == 0 && cycle != total) Footprint::now().print(cycle);
    }
    const Footprint last = Footprint::now();
    last.print(cycle);
    const double ratio = double(last.heapBytes) / double(std::max<size_t>(1, first.heapBytes));
    std::printf("play soak: %d of %lld cycles played through, %d errors logged; heap last/first %.4f, "
                "%+.1f bytes a cycle overall, %+.1f over the second half\n",
                played, cycle, soak.errors, ratio, growthPerCycle(first, 1, last, cycle),
                growthPerCycle(middle, half, last, cycle));
    state.counters["heap_first_KB"] = double(first.heapBytes) / 1e3;
    state.counters["heap_last_KB"] = double(last.heapBytes) / 1e3;
    state.counters["heap_ratio"] = ratio;
    state.counters["played"] = played;
}
BENCHMARK(BM_PlayThroughSoak)->Iterations(std::max(1, soakCycles() - 1))->Unit(benchmark::kMillisecond);

}  // namespace
