/*
 * Decides the zombie's State each frame and links its navigation to its animation. AIPatrol,
 * ZombiePresuit and AIAttack act on State, and the first two give the agent its destination. Turn
 * then faces the agent's next corner, and onAnimatorMove feeds the animation's displacement back
 * as the agent's velocity.
 */
#include "enemies/ZombieManager.h"

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/runtime.h"
#include "enemies/AIHealth.h"
#include "enemies/WayPointManager.h"
#include "player/CombatController.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(ZombieManager, State, presuitDistance, attackDistance, waypointManager, agent, animator, player,
                     characterController, health, isAttacking, distance, isDead, _target)

namespace {
constexpr int kAttackLayer = 1;
constexpr float kTurnDegreesPerSecond = 150.0f;
constexpr float kTurnDamping = 0.1f;
constexpr float kZeroSqr = 1e-5f * 1e-5f;

bool usable(const Ref<WayPointManager>& set) { return set && set->hasWayPoints(); }
}  // namespace

void ZombieManager::awake() {
    health = getComponent<AIHealth>();
    agent = getComponent<NavMeshAgent>();
    animator = getComponent<Animator>();
    characterController = getComponent<CharacterController>();
}

void ZombieManager::start() {
    player = findObjectOfType<CombatController>();
    agent->updatePosition = true;
    // Turn writes the rotation itself; with this on, the agent would write it as well.
    agent->updateRotation = false;
}

Ref<WayPointManager> ZombieManager::SpwanPoint() {
    if (usable(waypointManager)) return {};
    Ref<WayPointManager> nearest;
    float best = 0.0f;
    const Vector3 here = transform().position();
    for (const Ref<WayPointManager>& set : findObjectsOfType<WayPointManager>()) {
        if (!usable(set)) continue;
        const float d = Vector3::distance(set->transform().position(), here);
        // The first usable set is taken whatever its distance, since best starts at 0. Sets at 7,
        // 4 and 4 units yield the last one.
        if (!nearest || d <= best) {
            nearest = set;
            best = d;
        }
    }
    return nearest;
}

void ZombieManager::Turn() {
    if (isDead) return;
    Transform& t = transform();
    const Vector3 d = (agent->steeringTarget() - t.position()).normalized();
    if (d == Vector3::zero()) return;
    // In the zombie's own axes x is the sideways share: 0 for a target straight ahead, 1 or -1 for
    // one square to the side.
    const Vector3 local = t.inverseTransformDirection(d);
    animator->setFloat("turn Speed", local.x, kTurnDamping, Time::deltaTime());
    // Looking straight up or down has no heading: the zombie keeps its rotation.
    if (d.x * d.x + d.z * d.z < kZeroSqr) return;
    // A 0.02 s frame allows at most 3 degrees.
    t.setRotation(Quaternion::rotateTowards(t.rotation(), Quaternion::lookRotation(d),
                                            kTurnDegreesPerSecond * Time::deltaTime()));
}

void ZombieManager::update() {
    // While no usable set is found, the scene is searched again every frame.
    if (!usable(waypointManager)) waypointManager = SpwanPoint();
    Turn();
    if (!player) player = findObjectOfType<CombatController>();
    if (!player) return;
    distance = Vector3::distance(player->transform().position(), transform().position());

    const bool alerted = health && health->gotHit;
    // With the default distances, 50 patrols, or pursues once alerted; 20 pursues; 1.2 attacks.
    // Without an AIHealth, a zombie beyond presuitDistance matches no case and keeps its State.
    if (distance > presuitDistance && health && !alerted) {
        if (usable(waypointManager)) State = zombieState::Patrol;
    } else if (distance > attackDistance && distance <= presuitDistance) {
        State = zombieState::presuit;
    } else if (alerted && distance > attackDistance) {
        State = zombieState::presuit;
    } else if (distance <= attackDistance) {
        // AIAttack lowers this weight again when a combo ends.
        animator->setLayerWeight(kAttackLayer, 1.0f);
        State = zombieState::Attack;
    }
}

void ZombieManager::onAnimatorMove() {
    const float dt = Time::deltaTime();
    // An agent at rest gets no velocity from the animation, and a zero frame time would divide by
    // zero. A displacement of 0.03 in 0.02 s gives 1.5 units per second.
    if (!agent || !animator || !(agent->velocity().magnitude() > 0.0f) || !(dt > 0.0f)) return;
    agent->setVelocity(animator->deltaPosition() / dt);
}
