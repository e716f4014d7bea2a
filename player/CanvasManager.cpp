/*
 * Searches for the active gun every frame and copies its values into the display, so a changed gun
 * or ammunition count needs no notification.
 */
#include "player/CanvasManager.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/ShootingWeapon.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(CanvasManager, weaponImage, AmmoText, weapon)

void CanvasManager::show(bool shown) {
    if (weaponImage) weaponImage->gameObject().setActive(shown);
    if (AmmoText) AmmoText->gameObject().setActive(shown);
}

void CanvasManager::awake() { show(false); }

void CanvasManager::update() {
    weapon = findObjectOfType<ShootingWeapon>();
    // Runs before the null test below, because without a gun this call is what hides the display.
    show(static_cast<bool>(weapon));
    if (!weapon) return;
    if (weaponImage) weaponImage->sprite = weapon->weaponIcon;
    // With currentAmmo 12 and magazineSize 60 the text reads 12 / 60.
    if (AmmoText) AmmoText->text = std::to_string(weapon->currentAmmo) + " / " + std::to_string(weapon->magazineSize);
}
