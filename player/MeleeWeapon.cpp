/*
 * Deals damage when the weapon's trigger meets an enemy and shows a trail while the wielder
 * attacks. The attack state comes from one of two controllers found up the hierarchy, with is3d
 * choosing which. Since start disables hitCollider, the collider has to be enabled again before it
 * can report hits.
 */
#include "player/MeleeWeapon.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/instantiate.h"
#include "enemies/AIHealth.h"

using namespace engine;

namespace {
constexpr float kBloodSeconds = 0.35f;
}

void MeleeWeapon::start() {
    combatController = getComponentInParent<CombatController>();
    combatController2D = getComponentInParent<combatController2d>();
    hitCollider = getComponent<BoxCollider>();
    if (hitCollider) hitCollider->setEnabled(false);
}

void MeleeWeapon::update() {
    if (!weaponTrail) return;
    // If the controller that is3d asks for was not found, the trail keeps its state; the other
    // controller is not used instead.
    if (is3d && combatController) weaponTrail->setEnabled(combatController->isAttacking);
    else if (!is3d && combatController2D) weaponTrail->setEnabled(combatController2D->isAttacking);
}

void MeleeWeapon::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Enemy") || isShooter) return;
    const Ref<AIHealth> health = other.gameObject().getComponent<AIHealth>();
    if (!health) return;
    health->TakeDamage(weaponDamage);
    if (!blood) return;
    const Transform& hitObject = other.transform();
    // The effect appears one unit from the hit object's origin along its own up axis, unrotated,
    // and is removed after kBloodSeconds so that repeated hits do not pile up objects.
    const Ref<GameObject> effect = instantiate(blood, hitObject.position() + hitObject.up(), Quaternion::identity());
    destroy(effect, kBloodSeconds);
}
