/*
 * Logs a line for each file write that SafeFile announces and for a scene that opens as the active
 * one. The write listener is registered in the constructor and removed in the destructor, so it
 * lasts as long as the object.
 */
#include "apps/play/run_report.h"

#include <string>

#include "engine/core/log.h"
#include "engine/io/safe_file.h"
#include "engine/scene/scene_manager.h"

namespace play {

using namespace engine;

RunReport::RunReport() {
    writeListener_ = SafeFile::addWriteListener([](const std::filesystem::path& path, size_t bytes) {
        Log::info("Saved '" + path.filename().string() + "' (" + std::to_string(bytes) + " bytes)");
    });
}

RunReport::~RunReport() { SafeFile::removeWriteListener(writeListener_); }

void RunReport::sceneOpening(int sceneHandle) {
    const Scene scene = SceneManager::activeScene();
    if (scene.handle() != sceneHandle) return;
    // A scene with a negative build index is named by its path.
    const std::string where =
        scene.buildIndex() >= 0 ? "build index " + std::to_string(scene.buildIndex()) : scene.path();
    Log::info("Scene '" + scene.name() + "' (" + where + ") loaded");
}

void installRunReport() { Runtime::current().system<RunReport>(); }

}  // namespace play
