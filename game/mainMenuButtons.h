#pragma once
// The main menu's new-game and load-game buttons: each shows the loading panel, which then loads its
// target scene. A load-game button calls Loading.LoadData on the panel first (scene data).

#include "engine/runtime/script_behaviour.h"

class mainMenuButtons : public engine::ScriptBehaviour {
    ENGINE_CLASS(mainMenuButtons, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> loadingPar;  // the loading panel
    ENGINE_FIELDS(loadingPar)

    void LoadButton();
    void NewGameButton();
    ENGINE_METHODS(LoadButton, NewGameButton)
};
