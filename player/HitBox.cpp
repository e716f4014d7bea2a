/*
 * Turns a trigger contact into damage through a tag test and then a component lookup, whose null
 * result ends the call without effect.
 */
#include "player/HitBox.h"

#include "engine/physics/collider.h"
#include "enemies/ZombieHealth.h"

using namespace engine;

void HitBox::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Enemy")) return;
    if (const Ref<ZombieHealth> health = other.gameObject().getComponent<ZombieHealth>()) health->TakeDamage(HitDamage);
}
