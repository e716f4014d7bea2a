#pragma once
// Holds a reference to a saving loading panel; it has no behaviour.

#include "engine/runtime/script_behaviour.h"
#include "game/Loading.h"

class SaveGame : public engine::ScriptBehaviour {
    ENGINE_CLASS(SaveGame, engine::ScriptBehaviour)
public:
    engine::Ref<Loading> save;
    ENGINE_FIELDS(save)
};
