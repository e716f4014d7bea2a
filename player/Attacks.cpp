/*
 * Maintains the step lists of the attack controllers: one function adds the steps that suit the
 * weapon in hand, the other clears the animator integers those steps may have set.
 */
#include "player/Attacks.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "player/ShootingWeapon.h"

using namespace engine;

void appendWeaponAttacks(std::vector<Ref<Attacks>>& list, const std::vector<Ref<Attacks>>& all, bool meleeInHand,
                         const ShootingWeapon* gun) {
    weaponType kind = weaponType::knif;
    if (!meleeInHand) {
        if (!gun) return;
        if (gun->weaponType == ShootingWeapon::type::Gun) kind = weaponType::gun;
        else if (gun->weaponType == ShootingWeapon::type::Rifle) kind = weaponType::rifle;
        else return;
    }
    // The search covers steps added during this loop as well, so a step listed twice in all is
    // added once, and a repeated call for the same weapon adds nothing.
    for (const Ref<Attacks>& step : all)
        if (step && step->weaponType == kind && std::find(list.begin(), list.end(), step) == list.end())
            list.push_back(step);
}

void resetAttackIntegers(Animator& animator, const std::vector<Ref<Attacks>>& list, const Attacks* step) {
    const Attacks* first = list.empty() ? nullptr : list[0].get();
    if (first) animator.setInteger(first->WeaponName, 0);
    // Steps that share the first step's integer need no second write.
    if (step && (!first || first->WeaponName != step->WeaponName)) animator.setInteger(step->WeaponName, 0);
}
