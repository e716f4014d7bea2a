/*
 * Cycles the active child on a button press, using isSwitching as a latch between press and
 * release.
 */
#include "player/WeaponHolder.h"

#include "engine/core/transform.h"
#include "engine/input/touch_controls.h"

using namespace engine;

void WeaponHolder::start() {
    controller = findObjectOfType<CombatController>();
    selectWeapon();
}

void WeaponHolder::selectWeapon() {
    const Transform& holder = transform();
    for (int i = 0; i < holder.childCount(); ++i) holder.getChild(i)->gameObject().setActive(i == nextWeapon);
}

void WeaponHolder::update() {
    const bool pressed = TouchControls::getButtonDown("Shoot");
    if (pressed && !isSwitching && controller && !controller->isAttacking) isSwitching = true;
    // Cleared before the test below, so a press and release in the same frame switches nothing.
    if (TouchControls::getButtonUp("Shoot")) isSwitching = false;
    if (pressed && isSwitching) {
        // Three children give 0, 1, 2, 0; with no children the index becomes 0.
        nextWeapon = nextWeapon < transform().childCount() - 1 ? nextWeapon + 1 : 0;
        selectWeapon();
    }
}
