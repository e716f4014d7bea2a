// The headless program: boots the game's first scene, steps it at a fixed frame time and prints the
// run's log: what the scripts log, the fight, the scripted input, scene loads and save files.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "apps/play/combat_report.h"
#include "apps/play/control_list.h"
#include "apps/play/input_report.h"
#include "apps/play/moves_report.h"
#include "apps/play/play_options.h"
#include "apps/play/run_log.h"
#include "apps/play/run_report.h"
#include "engine/core/layer_settings.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "engine/input/touch_controls.h"
#include "engine/io/storage.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"

namespace {

// Writes what the main camera sees as DIR/frame_NNNNNN.png, 640 pixels wide at the screen's aspect.
void captureFrame(const std::string& folder, bool& warnedNoCamera) {
    const engine::Ref<engine::Camera> camera = engine::Camera::main();
    if (!camera) {
        if (!warnedNoCamera) engine::Log::warning("--capture: the scene has no main camera; nothing is captured");
        // Stays set until a camera is found again, so each stretch without one gives a single
        // warning instead of one per captured frame.
        warnedNoCamera = true;
        return;
    }
    warnedNoCamera = false;
    const int width = 640;
    // Multiplies before dividing to keep the integer result exact enough: a 1920 by 1080 screen
    // gives 640 * 1080 / 1920 = 360. The lower bounds prevent a division by zero and an image
    // without rows.
    const int height = std::max(1, width * engine::Screen::height() / std::max(1, engine::Screen::width()));
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", engine::Time::frameCount());
    engine::captureCameraToPng(*camera, width, height, (std::filesystem::path(folder) / name).string());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = play::parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "play: %s\n%s", error.c_str(), play::usage());
        // Bad arguments end with 2, a failed setup further down with 1, and a finished run with 0.
        return 2;
    }
    if (options->help) {
        std::fputs(play::usage(), stdout);
        return 0;
    }

    play::RunLog runLog([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Flushed after each line, so the log can be followed live through a pipe and is complete
        // up to the last line if the run ends abruptly.
        std::fflush(stdout);
    });
    // The sink below already passes messages to the run log, which prints them.
    engine::Log::setConsoleEnabled(false);
    // Removed before the run log goes (locals end in reverse order).
    struct Sink {
        int id;
        ~Sink() { engine::Log::removeSink(id); }
    } sink{engine::Log::addSink([&runLog](const engine::LogMessage& m) {
        // Messages can arrive before the runtime is built and while none exists at the end; they
        // are stamped with frame 0 and time 0, as there is no clock to ask.
        const bool running = engine::Runtime::exists();
        runLog.write(m, running ? engine::Time::frameCount() : 0, running ? engine::Time::time() : 0.0);
    })};

    engine::RuntimeConfig config;
    config.frameTime = options->frameTime;
    config.assetRoot = options->assets.empty() ? std::string(GAME_ASSET_DIR) : options->assets;
    // Declared after the sink, so it is destroyed first and what it logs while shutting down still
    // reaches the run log.
    engine::Runtime runtime(config);

    // Set before any scene opens, so scripts that read saved data at their start find the chosen
    // folder.
    if (!options->dataDir.empty()) engine::Storage::setPersistentDataPath(options->dataDir);
    // The game's on-screen controls; names outside it are reported.
    const auto layout = engine::AssetDatabase::load<engine::TouchLayoutAsset>("settings/touch_layout.json");
    if (!layout) return 1;
    // Has to come before listControls(), which prints the layout in use.
    engine::TouchControls::useLayout(*layout);
    // The project's layer names, before any scene names them.
    const auto layers = engine::AssetDatabase::load<engine::LayerSettingsAsset>("settings/layers.json");
    if (!layers) return 1;
    layers->install();
    if (!engine::SceneManager::loadBuildList("build.json")) return 1;
    if (options->listControls) {
        // Relies on the build list loaded above: its first entry is taken when no scene was named.
        const std::string scene = options->scene.empty() && engine::SceneManager::sceneCountInBuildSettings() > 0
                                      ? engine::SceneManager::buildList().front()
                                      : options->scene;
        return play::listControls(scene, stdout) ? 0 : 1;
    }
    if (!options->input.empty()) {
        auto timeline = engine::InputTimeline::load(options->input);
        if (!timeline) return 1;
        // The report owns the timeline and passes its events on, logging them on the way.
        engine::Input::setSource(std::make_unique<play::InputReport>(std::move(timeline)));
    }

    // Installed before the first scene opens, because the combat report finds the wave spawners
    // when a scene loads.
    play::installCombatReport();
    play::installRunReport();
    play::installMovesReport();
    const engine::Scene first = options->scene.empty() ? engine::SceneManager::openBuildIndex(0)
                                                       : engine::SceneManager::openScene(options->scene);
    if (!first.isValid()) return 1;

    if (!options->capture.empty()) {
        // With an error code the call does not throw, and a folder that already exists is no
        // error.
        std::error_code ec;
        std::filesystem::create_directories(options->capture, ec);
        if (ec) {
            std::fprintf(stderr, "play: cannot create the capture folder '%s': %s\n", options->capture.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    bool warnedNoCamera = false;
    // A quit request is checked before each step, so the frame that made it is still completed and
    // captured if due.
    for (int i = 0; i < options->frames && !runtime.quitRequested(); ++i) {
        runtime.step();
        // Runs after the step, so the picture shows the finished frame. With captureEvery at 10,
        // frames 10, 20 and 30 are saved; the value must not be 0, as it is the divisor.
        if (!options->capture.empty() && engine::Time::frameCount() % options->captureEvery == 0)
            captureFrame(options->capture, warnedNoCamera);
    }
    return 0;
}
