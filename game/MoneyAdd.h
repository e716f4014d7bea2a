#pragma once
// Two money grants for the interface to bind. The money stops at the largest 32-bit value.

#include "engine/runtime/script_behaviour.h"

class MoneyAdd : public engine::ScriptBehaviour {
    ENGINE_CLASS(MoneyAdd, engine::ScriptBehaviour)
public:
    // Adds 50 (or 100) to the save manager's money and saves.
    void buy50();
    void Buy100();
    ENGINE_METHODS(buy50, Buy100)
};
