/*
 * Finds the zombie's components once, then filters trigger entries before passing damage on.
 */
#include "enemies/HitBoxEnemy.h"

#include "engine/physics/collider.h"
#include "player/PlayerHealth.h"

using namespace engine;

void HitBoxEnemy::start() {
    health = getComponentInParent<AIHealth>();
    zombieManager = getComponentInParent<ZombieManager>();
    hit = getComponent<BoxCollider>();
    hit->setSize(hitBoxSize);
}

void HitBoxEnemy::onTriggerEnter(Collider& other) {
    // health is tested before _getHit is read, so a box without an AIHealth above it does nothing.
    if (!other.compareTag("Player") || !health || health->_getHit || zombieManager->isDead) return;
    if (const Ref<PlayerHealth> player = other.gameObject().getComponent<PlayerHealth>()) player->TakeDamage(HitDamage);
}
