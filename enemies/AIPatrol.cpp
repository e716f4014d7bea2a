/*
 * Steers the patrol by choosing a waypoint and handing its position to the agent each frame.
 * State, waypoint set, agent and animator all come from ZombieManager, whose root-motion code does
 * the actual moving.
 */
#include "enemies/AIPatrol.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/runtime/runtime.h"
#include "enemies/WayPointManager.h"

using namespace engine;

namespace {
constexpr float kReached = 1.0f;
constexpr float kDamping = 0.06f;
}  // namespace

void AIPatrol::awake() { AIManager = getComponent<ZombieManager>(); }

void AIPatrol::start() {
    // With State still None nothing is chosen here; update fills in WayPoint and _target once
    // patrolling begins.
    if (!AIManager || AIManager->State != zombieState::Patrol) return;
    const Ref<WayPointManager>& set = AIManager->waypointManager;
    if (!set || !set->hasWayPoints()) return;
    const int32_t n = static_cast<int32_t>(set->wayPoints.size());
    WayPoint = set->wayPoints[static_cast<size_t>(i >= 0 && i < n ? i : 0)];
    AIManager->_target = WayPoint;
}

void AIPatrol::update() {
    if (!AIManager) return;
    const Ref<WayPointManager>& set = AIManager->waypointManager;
    if (!set || !set->hasWayPoints()) return;
    const int32_t n = static_cast<int32_t>(set->wayPoints.size());
    // The manager can swap in a smaller set, so the index is checked before each use: 5 in a set
    // of three becomes 0.
    if (i < 0 || i >= n) i = 0;
    if (AIManager->State != zombieState::Patrol) return;

    const float w = Vector3::distance(transform().position(), set->wayPoints[static_cast<size_t>(i)]->position());
    // With three waypoints, index 2 wraps to 0. A single waypoint leads back to itself.
    if (w < kReached) i = randomPetrol ? Random::range(0, n) : (i + 1) % n;
    WayPoint = set->wayPoints[static_cast<size_t>(i)];

    Animator& animator = *AIManager->animator;
    const float dt = Time::deltaTime();
    // Any other Speed leaves the agent's last destination and _target in place.
    if (Speed == 1) {
        AIManager->_target = WayPoint;
        animator.setFloat("Movement", 1.0f, kDamping, dt);
        animator.setFloat("Walk Speed", static_cast<float>(_walkSpeed), kDamping, dt);
        AIManager->agent->setDestination(WayPoint->position());
    } else if (Speed == 2) {
        AIManager->_target = WayPoint;
        animator.setFloat("Movement", 2.0f, kDamping, dt);
        animator.setFloat("Run Speed", static_cast<float>(runSpeed), kDamping, dt);
        AIManager->agent->setDestination(WayPoint->position());
    }
}
