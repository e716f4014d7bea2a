#pragma once
// The bomb thrower on the player. For now only the flag the armed controller reads: a throw runs.

#include "engine/runtime/script_behaviour.h"

class BombController : public engine::ScriptBehaviour {
    ENGINE_CLASS(BombController, engine::ScriptBehaviour)
public:
    bool throwing = false;  // true while a throw runs
    ENGINE_FIELDS(throwing)
};
