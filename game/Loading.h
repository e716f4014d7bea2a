#pragma once
// The saving loading panel. A level that goes on to another scene carries one, active when the scene
// starts: on waking it records the level's own number in the level progress file (when above 0) and
// hides itself; whoever shows it later starts, once, the load of its target scene with the progress
// on a bar and as a percentage text.

#include <cstdint>
#include <string>

#include "engine/runtime/script_behaviour.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class Loading : public engine::ScriptBehaviour {
    ENGINE_CLASS(Loading, engine::ScriptBehaviour)
public:
    engine::Ref<engine::Slider> _loadingPar;  // the progress bar, 0 to 1
    engine::Ref<engine::Text> _loadingText;   // the percentage
    int32_t LevelToLoad = 0;                  // build index loaded when the panel is shown
    int32_t currentLevel = 0;                 // recorded at wake when above 0
    bool isLoading = false;                   // the shown panel has started its load
    ENGINE_FIELDS(_loadingPar, _loadingText, LevelToLoad, currentLevel, isLoading)

    // Writes the level progress file from this panel (for buttons).
    void SaveData();
    // LevelToLoad = the saved level. Unchanged, with a warning, without a readable saved level or when
    // the saved level names no scene of the build list.
    void LoadData();
    ENGINE_METHODS(SaveData, LoadData)

protected:
    void awake() override;
    void start() override;

private:
    // Starts another load without consulting isLoading; only the panel's own showing uses it.
    void LoadScene(int SceneIndex);
};

namespace loading_detail {
// The bar value of an asynchronous load's progress: progress / 0.9 clamped to [0, 1] (the engine's
// progress holds at 0.9 until the new scene is activated).
float barValue(float progress);
// The percentage text of a bar value: value x 100 in the shortest form that reads back as the same
// 32-bit float ("50", "33.333336"), then "%".
std::string percentText(float barValue);
// Loads the scene with build index `SceneIndex` asynchronously, replacing the open scenes, and shows
// the progress once per frame until the load is done. It waits frames, so it runs while time is
// stopped. A missing bar or text is skipped.
engine::Routine loadWithProgress(int SceneIndex, engine::Ref<engine::Slider> bar, engine::Ref<engine::Text> text);
}  // namespace loading_detail
