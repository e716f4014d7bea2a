/*
 * Ties recording of progress to the loading of the next scene. awake hides the panel before start
 * can run, so start is put off until the panel is first shown, and it then launches the routine
 * that loads LevelToLoad. LoadData therefore has to run before that showing to affect the target.
 * The routine and its two helpers stand apart from the class so that LoadingNoSave can share them.
 */
#include "game/Loading.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/SaveLoadSystem.h"

void Loading::awake() {
    // A failed save has logged its error; the panel hides itself all the same.
    if (currentLevel > 0) SaveLoadSystem::Save(*this);
    gameObject().setActive(false);
}

void Loading::start() {
    if (isLoading) return;
    LoadScene(LevelToLoad);
    isLoading = true;
}

void Loading::LoadScene(int SceneIndex) {
    startRoutine(loading_detail::loadWithProgress(SceneIndex, _loadingPar, _loadingText));
}

void Loading::SaveData() { SaveLoadSystem::Save(*this); }

void Loading::LoadData() {
    const std::optional<PLAYERDATA> r = SaveLoadSystem::Load();
    if (!r) return;
    // The index comes from a file, so it is checked against the build list before it can become
    // the load target.
    if (r->Level < 0 || r->Level >= engine::SceneManager::sceneCountInBuildSettings()) {
        engine::Log::warning("The saved level " + std::to_string(r->Level) +
                             " names no scene of the build list; the level to load stays " +
                             std::to_string(LevelToLoad));
        return;
    }
    LevelToLoad = r->Level;
}

namespace loading_detail {

// A progress of 0.45 gives 0.5; a finished load's 1.0 would give about 1.11 and is clamped to 1.
float barValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

std::string percentText(float value) {
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value * 100.0f);
    // to_chars writes no terminating zero, so the string's end is taken from r.ptr.
    return std::string(buffer, r.ptr) + "%";
}

// The references are taken by value because the coroutine goes on after its caller has returned.
engine::Routine loadWithProgress(int SceneIndex, engine::Ref<engine::Slider> bar, engine::Ref<engine::Text> text) {
    const engine::AsyncOperation load = engine::SceneManager::loadSceneAsync(SceneIndex);
    while (!load.isDone()) {
        const float p = barValue(load.progress());
        if (bar) bar->setValue(p);
        if (text) text->text = percentText(p);
        // Yields once per pass; without it the loop would block the frame and the load could not
        // advance.
        co_await engine::Wait::frame();
    }
}

}  // namespace loading_detail
