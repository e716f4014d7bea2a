#pragma once
// A gun in the weapon holder. For now only what the armed controller reads of it: the cartridges in
// the magazine, whether its sight has a target, what the sight last hit, its kind and the shot.

#include <cstdint>

#include "engine/physics/physics.h"
#include "engine/runtime/script_behaviour.h"

// The kinds of gun.
enum class ShootingWeaponType : int32_t { Rifle = 0, Shotgun = 1, Gun = 2 };
ENGINE_ENUM_NAMES(ShootingWeaponType, Rifle, Shotgun, Gun)

class ShootingWeapon : public engine::ScriptBehaviour {
    ENGINE_CLASS(ShootingWeapon, engine::ScriptBehaviour)
public:
    using type = ShootingWeaponType;

    int32_t currentAmmo = 0;   // cartridges in the magazine
    bool isready = false;      // the sight has a target
    type weaponType = type::Rifle;
    ENGINE_FIELDS(currentAmmo, isready, weaponType)

    // What the sight last hit; run-time state, not data.
    engine::RaycastHit hit;

    // Fires one shot.
    void Shoot();
};
