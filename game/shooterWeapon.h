#pragma once
// A gun's name and kind that scenes carry; it has no behaviour.

#include <string>

#include "engine/runtime/script_behaviour.h"

class shooterWeapon : public engine::ScriptBehaviour {
    ENGINE_CLASS(shooterWeapon, engine::ScriptBehaviour)
public:
    std::string WeaponName = "Rifle";
    bool isRifle = false;
    ENGINE_FIELDS(WeaponName, isRifle)
};
