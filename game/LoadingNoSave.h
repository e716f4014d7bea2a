#pragma once
// A loading panel that saves nothing and has no target of its own: it hides itself when its scene
// starts and loads a scene, with the same progress display as Loading, only when LoadScene is called.

#include "engine/runtime/script_behaviour.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class LoadingNoSave : public engine::ScriptBehaviour {
    ENGINE_CLASS(LoadingNoSave, engine::ScriptBehaviour)
public:
    engine::Ref<engine::Slider> _loadingPar;
    engine::Ref<engine::Text> _loadingText;
    ENGINE_FIELDS(_loadingPar, _loadingText)

    // Loads the scene with build index `SceneIndex` while showing the progress. Acts only while the
    // panel is shown (a routine cannot run on a hidden object), so a button shows the panel first.
    void LoadScene(int SceneIndex);
    ENGINE_METHODS(LoadScene)

protected:
    void awake() override;
};
