/*
 * One-time setup: start replaces whatever weapon held with the component on the same object and
 * builds checker in place.
 */
#include "player/ImpactSwaper.h"

void ImpactSwaper::start() {
    weapon = getComponent<ShootingWeapon>();
    checker.emplace();
}
