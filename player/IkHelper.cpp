/*
 * Drives the Animator from two callbacks: the frame update holds one layer's weight, and the IK
 * pass sets the left hand's goal.
 */
#include "player/IkHelper.h"

#include "engine/animation/animator.h"
#include "engine/core/transform.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(IkHelper, animator, ikActive, lh_ik)

void IkHelper::start() { animator = getComponent<Animator>(); }

void IkHelper::update() {
    if (animator) animator->setLayerWeight(animator->getLayerIndex("Aiming Layer"), 1.0f);
}

void IkHelper::onAnimatorIK(int /*layerIndex*/) {
    if (!animator) return;
    // Releasing comes before the test of lh_ik, so switching off works even when no target is set.
    if (!ikActive) {
        animator->setIKPositionWeight(AvatarIKGoal::LeftHand, 0.0f);
        animator->setIKRotationWeight(AvatarIKGoal::LeftHand, 0.0f);
        animator->setLookAtWeight(0.0f);
        return;
    }
    // With ikActive set but no target, this pass writes neither weights nor pose.
    if (!lh_ik) return;
    animator->setIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    animator->setIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
    animator->setIKPosition(AvatarIKGoal::LeftHand, lh_ik->position());
    animator->setIKRotation(AvatarIKGoal::LeftHand, lh_ik->rotation());
}
