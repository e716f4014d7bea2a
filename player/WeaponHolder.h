#pragma once
// The object whose children are the player's weapons: exactly one child is active, and the touch
// button "Shoot" cycles through them.
//
// A press is accepted only when no switch is under way and the armed controller exists and does not
// attack; isSwitching then stays true until the button is released, and the armed controller rebuilds
// its attack list in every such frame. The child count is read at each press, so children added or
// removed at run time take part.

#include <cstdint>

#include "engine/runtime/script_behaviour.h"
#include "player/CombatController.h"

class WeaponHolder : public engine::ScriptBehaviour {
    ENGINE_CLASS(WeaponHolder, engine::ScriptBehaviour)
public:
    bool Switch = false;        // editor value; nothing reads it
    bool isSwitching = false;   // from an accepted press of "Shoot" until its release
    int32_t nextWeapon = 0;     // index of the active child
    // The first armed controller in the scene, found once before the first frame.
    engine::Ref<CombatController> controller;
    ENGINE_FIELDS(Switch, isSwitching, nextWeapon, controller)

    // Activates the direct child at index nextWeapon and deactivates every other one.
    void selectWeapon();

protected:
    void start() override;
    void update() override;
};
