#pragma once
// The side-view combat controller. For now only the flag the melee weapon reads: an attack runs.

#include "engine/runtime/script_behaviour.h"

class combatController2d : public engine::ScriptBehaviour {
    ENGINE_CLASS(combatController2d, engine::ScriptBehaviour)
public:
    bool isAttacking = false;  // true while an attack runs
    ENGINE_FIELDS(isAttacking)
};
