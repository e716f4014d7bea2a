/*
 * Applies damage at once, but leaves the bar, death and the cap to the per-frame update.
 */
#include "player/PlayerHealth.h"

#include "engine/core/transform.h"
#include "engine/scene/instantiate.h"

using namespace engine;

void PlayerHealth::TakeDamage(float DamageAmount) { health -= DamageAmount; }

void PlayerHealth::start() {
    _maxHealthSlider = health;
    if (_healthBar) _healthBar->setMaxValue(health);
}

void PlayerHealth::update() {
    if (_healthBar) _healthBar->setValue(health);
    // isDead limits the replacement to one run, even if another update follows.
    if (health <= 0.0f && !isDead) {
        instantiate(Ragdoll, transform().position(), Quaternion::identity());
        destroy(&gameObject());
        isDead = true;
    }
    if (health >= _maxHealthSlider) health = _maxHealthSlider;
}
