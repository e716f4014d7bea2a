#include "game/inventoryPlayer.h"

#include "game/collectItem.h"
#include "player/ShootingWeapon.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(inventoryPlayer, weapon)

namespace {
constexpr int kGunCartridges = 5;
constexpr int kRifleCartridges = 15;
}  // namespace

// The guns in the holder that are not in hand are inactive; they are the player's guns all the same.
void inventoryPlayer::awake() { weapon = getComponentsInChildren<ShootingWeapon>(true); }

bool inventoryPlayer::hasGuns() const {
    for (const Ref<ShootingWeapon>& gun : weapon)
        if (gun) return true;
    return false;
}

void inventoryPlayer::Fill(const collectItem& pickup) {
    for (const Ref<ShootingWeapon>& gun : weapon) {
        if (!gun) continue;
        if (gun->weaponType == ShootingWeapon::type::Gun && pickup.isGun) gun->FillMagazine(kGunCartridges);
        if (gun->weaponType == ShootingWeapon::type::Rifle && pickup.isRifle) gun->FillMagazine(kRifleCartridges);
    }
}
