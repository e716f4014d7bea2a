#pragma once
// A play button: shows its loading panel, which then loads its target scene.

#include "engine/runtime/script_behaviour.h"

class PlayButton : public engine::ScriptBehaviour {
    ENGINE_CLASS(PlayButton, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> loading;  // the loading panel
    ENGINE_FIELDS(loading)

    void onclick();
    ENGINE_METHODS(onclick)
};
