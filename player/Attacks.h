#pragma once
// One attack step as a data asset: which animator integer selects its clip, the value that plays it,
// and the fractions of the clip at which the damage window opens and closes and after which the next
// step of a combo may follow. The step belongs to one weapon kind.
//
//   { "type": "Attacks", "fields": { "WeaponName": "Knife Attack", "AttackIndex": 1,
//     "StartEnabelDamage": 0.3, "EndEnabelDamage": 0.6, "postImpact": 0.7, "weaponType": "knif" } }

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/data_asset.h"

namespace engine {
class Animator;
}
class ShootingWeapon;

// The weapon kind an attack step belongs to.
enum class weaponType : int32_t { knif = 0, gun = 1, rifle = 2 };
ENGINE_ENUM_NAMES(weaponType, knif, gun, rifle)

class Attacks : public engine::DataAsset {
    ENGINE_CLASS(Attacks, engine::DataAsset)
public:
    // Name of the animator integer parameter that selects the clip.
    std::string WeaponName;
    // Written to that parameter to play this step; the controllers write 0 to stop.
    int32_t AttackIndex = 0;
    // Fractions of the clip, 0..1: the damage window opens, closes, and the next step may follow.
    float StartEnabelDamage = 0;
    float EndEnabelDamage = 0;
    float postImpact = 0;
    ::weaponType weaponType = ::weaponType::knif;
    bool Rifle = false;  // asset value; nothing reads it
    bool Gun = false;    // asset value; nothing reads it
    ENGINE_FIELDS(WeaponName, AttackIndex, StartEnabelDamage, EndEnabelDamage, postImpact, weaponType, Rifle, Gun)
};

// Shared by the controllers that play lists of steps.
//
// Appends to `list` the steps of `all` that belong to the weapon in hand and that it does not hold yet,
// in the order of `all`: with a melee weapon the knife steps, else with a gun the steps of its kind
// (none for a shotgun), and nothing without a weapon.
void appendWeaponAttacks(std::vector<engine::Ref<Attacks>>& list, const std::vector<engine::Ref<Attacks>>& all,
                         bool meleeInHand, const ShootingWeapon* gun);
// Sets the animator integer of the first step of `list` back to 0 and, when `step` names another
// integer (the list was rebuilt for another weapon under it), that one too.
void resetAttackIntegers(engine::Animator& animator, const std::vector<engine::Ref<Attacks>>& list,
                         const Attacks* step);
