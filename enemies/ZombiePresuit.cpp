/*
 * Sends the agent after the player and selects the matching gait. speed picks animation values,
 * not an agent speed, since ZombieManager derives the velocity from root motion.
 */
#include "enemies/ZombiePresuit.h"

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/runtime.h"
#include "player/CombatController.h"

using namespace engine;

void ZombiePresuit::start() { zombieManager = getComponent<ZombieManager>(); }

void ZombiePresuit::update() {
    if (!zombieManager || !zombieManager->player) return;
    // A player who steps away mid-attack is not followed until the running step has ended.
    if (zombieManager->State != zombieState::presuit || zombieManager->isAttacking) return;
    Transform& target = zombieManager->player->transform();
    zombieManager->_target = Ref<Transform>(&target);
    zombieManager->agent->setDestination(target.position());
    Animator& animator = *zombieManager->animator;
    // Written without damping and for any speed, even one with no gait below.
    animator.setFloat("Movement", static_cast<float>(speed));
    if (speed == 1) animator.setFloat("Walk Speed", static_cast<float>(_walkSpeed), 0.03f, Time::deltaTime());
    else if (speed == 2) animator.setFloat("Run Speed", static_cast<float>(_runSpeed), 0.1f, Time::deltaTime());
}
