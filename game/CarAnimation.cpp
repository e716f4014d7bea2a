/*
 * Sliding from 0 toward 10, successive updates reach 1, 1.9 and 2.71, with ever smaller steps.
 */
#include "game/CarAnimation.h"

void CarAnimation::awake() { initialPosition = transform().position(); }

void CarAnimation::update() {
    const engine::Vector3 p = transform().position();
    transform().setPosition(p + (finalPosition - p) * 0.1f);
}

void CarAnimation::onDisable() { transform().setPosition(initialPosition); }
