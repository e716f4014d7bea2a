#pragma once
// The simple chaser zombie: it chases the object tagged "Player" by distance bands, turns toward it,
// attacks within reach and damages it from its attack clip's animation event.
//
// Every frame it keeps its marker _target 1.3 units above itself. While dead or in a hit reaction its
// agent is off and nothing else happens; otherwise, by the distance to the player:
//   distanceToRunTowardsPlayer < d <= distanceToWalkTowardsPlayer:  walks (agent at walkSpeed)
//   StoppingDistance < d <= distanceToRunTowardsPlayer:             runs (agent at runSpeed)
//   anywhere else, or while an attack runs:                         stands (agent off)
// and below attackDistance it starts an attack unless one runs. A player that is missing, destroyed
// or without a PlayerHealth is no target: the zombie stands and neither attacks nor deals damage.

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine
class ZombieHealth;

class Zombie : public engine::ScriptBehaviour {
    ENGINE_CLASS(Zombie, engine::ScriptBehaviour)
public:
    float walkSpeed = 2;   // agent speed while walking, units per second
    float runSpeed = 4.5f; // agent speed while running
    float turnSpeed = 10;  // interpolation factor per second of the turn toward the player
    float distanceToWalkTowardsPlayer = 20;
    float distanceToRunTowardsPlayer = 5;
    float StoppingDistance = 1;
    float attackDistance = 1.2f;
    float attackDamage = 10;  // per attack event
    // The object tagged "Player", found once before the first frame.
    engine::Ref<engine::GameObject> Player;
    float distance = 0;  // to the player, in every frame in which the zombie is alive and has one
    // On the same object, taken once before the first frame.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<ZombieHealth> health;
    // The marker above the head; becomes a root object before the first frame and goes with the zombie.
    engine::Ref<engine::GameObject> _target;
    bool isAttacking = false;
    ENGINE_FIELDS_OUT_OF_LINE()

    void FindDistance();
    void Follow();
    // Turns toward the player, then starts an attack within attackDistance unless one runs.
    void Attack();
    // One step of the turn toward the player about the up axis; a player straight above or below
    // gives no heading and the rotation stays.
    void RotateTowardTarget();
    // Animation event of the attack clip: the player takes attackDamage while the zombie lives.
    void ApplayDamage();
    ENGINE_METHODS(ApplayDamage)

protected:
    void start() override;
    void update() override;

private:
    // The player is there and has a PlayerHealth.
    bool hasTarget() const;
    // Not dead, with a target: the condition of every step of the chase.
    bool alive() const;
    engine::Routine Attacking();
};
