#pragma once
// The main zombie's state machine, turning, and root-motion hand-off to its navigation agent.
//
// Every frame: pick the nearest waypoint set while none is known, turn toward the agent's next
// corner, then set State by the distance to the player (the armed controller's object):
//   beyond presuitDistance, not alerted:   Patrol (left as it was while no waypoint set is known)
//   above attackDistance, within presuit:  presuit
//   alerted (health.gotHit), above attack: presuit, at any distance
//   within attackDistance:                 Attack, and the attack layer (index 1) at full weight
// The zombie moves by root motion: each animation pass's displacement over the frame time becomes the
// agent's velocity, and the agent moves the object along the navigation mesh. Death stops only the
// turning.

#include <cstdint>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Animator;
class CharacterController;
class NavMeshAgent;
class Transform;
}  // namespace engine
class AIHealth;
class CombatController;
class WayPointManager;

enum class zombieState : int32_t { None = 0, Patrol = 1, presuit = 2, Attack = 3 };
ENGINE_ENUM_NAMES(zombieState, None, Patrol, presuit, Attack)

class ZombieManager : public engine::ScriptBehaviour {
    ENGINE_CLASS(ZombieManager, engine::ScriptBehaviour)
public:
    zombieState State = zombieState::None;
    float presuitDistance = 40;  // beyond this an unalerted zombie patrols
    float attackDistance = 1.2f; // within this the zombie attacks
    // The set it patrols; picked automatically while missing (or empty, or with a destroyed waypoint).
    engine::Ref<WayPointManager> waypointManager;
    // On the same object, taken when the component wakes.
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    // The player, found by type.
    engine::Ref<CombatController> player;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<AIHealth> health;
    bool isAttacking = false;  // an attack step runs
    float distance = 0;        // to the player, in every frame in which there is one
    bool isDead = false;       // set at death; stops the turning
    engine::Ref<engine::Transform> _target;  // the current destination (waypoint or player)
    ENGINE_FIELDS_OUT_OF_LINE()

    // The waypoint set nearest to the zombie (the later one on equal distances); null when the zombie
    // has a usable set already or the scene has none.
    engine::Ref<WayPointManager> SpwanPoint();
    // Turns toward the agent's steering target by at most 150 degrees per second and feeds the
    // sideways part into "turn Speed". Nothing once dead or without a direction; a direction straight
    // up or down keeps the rotation.
    void Turn();

    void onAnimatorMove() override;

protected:
    void awake() override;
    void start() override;
    void update() override;
};
