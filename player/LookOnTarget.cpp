/*
 * Works through a chain of early exits in a fixed order: controller mode, target, reach, then
 * button. A missing or distant target releases the lock through unlock, so a button press can only
 * lock onto a target that has passed both tests in the same update.
 */
#include "player/LookOnTarget.h"

#include "engine/input/touch_controls.h"
#include "engine/math/mathf.h"
#include "engine/render/virtual_camera.h"
#include "enemies/ZombieHealth.h"
#include "player/ThirdPersonController_UNARMED.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(LookOnTarget, thirdPersonController, Enemy, DistanceToLookAtEnemy, TPC_Camera, LookAt_Camera)

void LookOnTarget::start() {
    thirdPersonController = getComponent<ThirdPersonController_UNARMED>();
    Enemy = GameObject::findGameObjectsWithTag("Target");
}

void LookOnTarget::update() { LookOn(); }

Ref<Transform> LookOnTarget::NeasrstEnemy() {
    const Vector3 here = transform().position();
    float best = mathf::Infinity;
    Ref<Transform> pick;
    for (const Ref<GameObject>& entry : Enemy) {
        if (!entry) continue;
        const float d = Vector3::distance(here, entry->transform().position());
        if (d >= best) continue;
        pick = Ref<Transform>(&entry->transform());
        // With entries at 5 (live zombie), 3 (no ZombieHealth) and 4 (live zombie) units in list
        // order, the first sets best to 5, the second is picked but leaves best at 5, and the
        // third is under 5 and becomes the result.
        const Ref<ZombieHealth> zombie = entry->getComponent<ZombieHealth>();
        if (zombie && !zombie->isDead) best = d;
    }
    return pick;
}

// Needs thirdPersonController, which LookOn tests first. The flag and the follow camera change
// together here, as they do when locking.
void LookOnTarget::unlock() {
    thirdPersonController->lookAt = false;
    if (TPC_Camera) TPC_Camera->setActive(true);
}

void LookOnTarget::LookOn() {
    if (!thirdPersonController || !(thirdPersonController->isAiming || thirdPersonController->isInCombat)) return;
    const Ref<Transform> target = NeasrstEnemy();
    if (!target) {
        unlock();
        return;
    }
    // Aimed before the reach and button tests, so the look-at camera already has its target when
    // the follow camera is switched off.
    if (LookAt_Camera)
        if (const Ref<LookAtCamera> view = LookAt_Camera->getComponent<LookAtCamera>()) view->lookAt = target;
    // A target at exactly DistanceToLookAtEnemy is still within reach.
    if (Vector3::distance(transform().position(), target->position()) > DistanceToLookAtEnemy) {
        unlock();
        return;
    }
    if (!TouchControls::getButtonDown("Look At")) return;
    if (thirdPersonController->lookAt) {
        unlock();
    } else {
        thirdPersonController->lookAt = true;
        if (TPC_Camera) TPC_Camera->setActive(false);
    }
}
