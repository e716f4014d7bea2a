#pragma once
// The simple zombie's health. For now only the entry point the unarmed hit boxes call.

#include "engine/runtime/script_behaviour.h"

class ZombieHealth : public engine::ScriptBehaviour {
    ENGINE_CLASS(ZombieHealth, engine::ScriptBehaviour)
public:
    // Takes `damage` hit points.
    void TakeDamage(float damage);
};
