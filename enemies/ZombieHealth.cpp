/*
 * Tracks health and publishes isDead and _getHit, which Zombie polls to stop its chase.
 */
#include "enemies/ZombieHealth.h"

#include "engine/animation/animator.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(ZombieHealth, _health, animator, _getHit, isDead, DestroyTime)

void ZombieHealth::start() { animator = getComponent<Animator>(); }

void ZombieHealth::update() {
    // isDead keeps the death from repeating during the DestroyTime seconds before removal.
    if (_health > 0.0f || isDead) return;
    animator->setTrigger("Die");
    isDead = true;
    destroy(&gameObject(), DestroyTime);
}

void ZombieHealth::TakeDamage(float damage) {
    const bool wasDead = isDead;
    _health -= damage;
    // The killing hit still starts a reaction, because isDead is set only later, in update.
    if (!wasDead) startRoutine(GetHit());
}

Routine ZombieHealth::GetHit() {
    // A zombie hit before its start has not taken its animator yet.
    const Ref<Animator> anim = animator ? animator : getComponent<Animator>();
    _getHit = true;
    anim->setBool("Hit", true);
    co_await Wait::frame();
    co_await Wait::seconds(anim->getNextAnimatorStateInfo(0).length);
    _getHit = false;
    anim->setBool("Hit", false);
}
