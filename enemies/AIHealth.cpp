/*
 * Keeps the zombie's health and turns damage into alerts, a hit reaction and death. The damage
 * methods only lower health; update notices the result, so several hits in one frame still cause
 * one death. Other components read the flags: gotHit makes ZombieManager pursue at any distance,
 * and _getHit silences HitBoxEnemy.
 */
#include "enemies/AIHealth.h"

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/character_controller.h"

using namespace engine;

namespace {
constexpr float kAlertRadius = 8.0f;
constexpr float kHitReactionSeconds = 0.7f;
constexpr float kRemoveAfterDeathSeconds = 4.0f;
}  // namespace

void AIHealth::start() {
    if (healthSlider) healthSlider->setMaxValue(maxHelath);
    AIManager = getComponent<ZombieManager>();
    Enemies = findObjectsOfType<AIHealth>();
}

void AIHealth::update() {
    if (healthSlider) healthSlider->setValue(health);
    // The object lives on for 4 s with health still at or below 0; isDead keeps this block from
    // running again.
    if (health <= 0.0f && !AIManager->isDead) {
        if (healthSlider) destroy(&healthSlider->gameObject());
        if (const Ref<CharacterController> body = getComponent<CharacterController>()) body->setEnabled(false);
        AIManager->isDead = true;
        _ondeath.invoke();
        Animator& animator = *AIManager->animator;
        animator.setLayerWeight(animator.getLayerIndex("Die"), 1.0f);
        animator.setTrigger("Die");
        destroy(&gameObject(), kRemoveAfterDeathSeconds);
    }
}

void AIHealth::TakeDamage(float damage) {
    const Vector3 here = transform().position();
    // The list can hold zombies destroyed since start, hence the null test. The radius is
    // inclusive.
    for (const Ref<AIHealth>& other : Enemies)
        if (other && Vector3::distance(other->transform().position(), here) <= kAlertRadius) other->gotHit = true;
    // Before its start the list is still empty; the zombie hit is alerted all the same.
    gotHit = true;
    health -= damage;
    // A hit during a running reaction costs health but neither restarts nor extends it.
    if (!_getHit) startRoutine(GetHit());
}

void AIHealth::TakeDamage2(float damage) { health -= damage; }

Routine AIHealth::GetHit() {
    _getHit = true;
    // The upper bound is exclusive, giving 1 to 3; 0 is the resting value restored below.
    const int variant = Random::range(1, 4);
    // A zombie hit before its start has no manager yet; its animator is the one on this object.
    Animator& animator = AIManager ? *AIManager->animator : *getComponent<Animator>();
    animator.setLayerWeight(animator.getLayerIndex("Get Hit"), 1.0f);
    animator.setInteger("Get Hit", variant);
    co_await Wait::seconds(kHitReactionSeconds);
    animator.setInteger("Get Hit", 0);
    animator.setLayerWeight(animator.getLayerIndex("Get Hit"), 0.0f);
    _getHit = false;
}
