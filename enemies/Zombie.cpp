/*
 * Drives a simple chaser from update, which first handles the marker, death, hit reactions and a
 * missing player. FindDistance must then run before Follow and Attack, since both decide by the
 * distance it stores. The Attacking coroutine holds isAttacking, which makes Follow stand still,
 * while the damage itself comes from the clip event through ApplayDamage.
 */
#include "enemies/Zombie.h"

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/runtime.h"
#include "enemies/ZombieHealth.h"
#include "player/PlayerHealth.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(Zombie, walkSpeed, runSpeed, turnSpeed, distanceToWalkTowardsPlayer, distanceToRunTowardsPlayer,
                     StoppingDistance, attackDistance, attackDamage, Player, distance, animator, agent, health, _target,
                     isAttacking)

namespace {
constexpr float kMarkerHeight = 1.3f;
constexpr float kZeroSqr = 1e-5f * 1e-5f;
}  // namespace

void Zombie::start() {
    Player = GameObject::findWithTag("Player");
    animator = getComponent<Animator>();
    agent = getComponent<NavMeshAgent>();
    health = getComponent<ZombieHealth>();
    // Once detached, the marker no longer inherits the zombie's motion, so update places it every
    // frame.
    if (_target) _target->transform().setParent(nullptr);
}

bool Zombie::hasTarget() const { return Player && Player->getComponent<PlayerHealth>(); }

bool Zombie::alive() const { return !health->isDead && hasTarget(); }

void Zombie::update() {
    const Transform& t = transform();
    if (_target) _target->transform().setPosition(t.position() + t.up() * kMarkerHeight);
    // The marker is a root object by now, so removing the zombie would not remove it too.
    if (health->isDead) destroy(_target, health->DestroyTime);
    if (health->isDead || health->_getHit) {
        agent->setEnabled(false);
        return;
    }
    if (!hasTarget()) {
        animator->setFloat("Locomotion", 0.0f);
        agent->setEnabled(false);
        return;
    }
    FindDistance();
    Follow();
    Attack();
}

void Zombie::FindDistance() {
    if (!alive()) return;
    distance = Vector3::distance(transform().position(), Player->transform().position());
}

void Zombie::Follow() {
    if (!alive()) return;
    // With the default distances, 12 walks, 5 and 3 run, and both 25 and 1 stand.
    const bool walk = distance > distanceToRunTowardsPlayer && distance <= distanceToWalkTowardsPlayer;
    const bool run = distance > StoppingDistance && distance <= distanceToRunTowardsPlayer;
    if (isAttacking || !(walk || run)) {
        animator->setFloat("Locomotion", 0.0f);
        agent->setEnabled(false);
        return;
    }
    // An earlier frame may have switched the agent off, so it is enabled before it gets a
    // destination.
    agent->setEnabled(true);
    animator->setFloat("Locomotion", walk ? 1.0f : 2.0f);
    agent->speed = walk ? walkSpeed : runSpeed;
    agent->setDestination(Player->transform().position());
    RotateTowardTarget();
}

void Zombie::Attack() {
    if (!alive()) return;
    // Runs at any distance, so a zombie that stands still keeps facing the player.
    RotateTowardTarget();
    if (distance < attackDistance && !isAttacking) startRoutine(Attacking());
}

void Zombie::RotateTowardTarget() {
    if (!hasTarget()) return;
    Transform& t = transform();
    const Vector3 d = (Player->transform().position() - t.position()).normalized();
    const Vector3 heading(d.x, 0.0f, d.z);
    if (heading.sqrMagnitude() < kZeroSqr) return;
    // At turnSpeed 10 a 0.02 s frame covers 0.2 of the remaining turn; from 0.1 s on, the clamp
    // completes it in one step.
    t.setRotation(Quaternion::slerp(t.rotation(), Quaternion::lookRotation(heading),
                                    mathf::clamp01(Time::deltaTime() * turnSpeed)));
}

void Zombie::ApplayDamage() {
    // The event can fire after the player is gone or the zombie has died, so both are checked
    // again.
    if (!alive()) return;
    Player->getComponent<PlayerHealth>()->TakeDamage(attackDamage);
}

Routine Zombie::Attacking() {
    isAttacking = true;
    animator->setBool("Attack", true);
    co_await Wait::frame();
    co_await Wait::seconds(animator->getNextAnimatorStateInfo(0).length);
    animator->setBool("Attack", false);
    isAttacking = false;
}
