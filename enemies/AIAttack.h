#pragma once
// The main zombie's attack combo, played on animator layer 1 while its state is Attack: four steps
// cycled through the integer "attack". A step waits one frame after setting "attack", reads the clip
// length L of layer 1's next state and chains to the next step past 80 % of it while the state is
// still Attack; otherwise the combo ends with the clip and the layer goes back to weight 0. The next
// combo starts with the step that was playing when the last one ended. The hit box is switched by the
// clips' animation events.

#include <cstdint>

#include "engine/physics/box_collider.h"
#include "engine/runtime/script_behaviour.h"
#include "enemies/ZombieManager.h"

enum class attackingStateEnemy : int32_t { Idle = 0, StartAttack = 1, MidAttack = 2, EndAttack = 3 };
ENGINE_ENUM_NAMES(attackingStateEnemy, Idle, StartAttack, MidAttack, EndAttack)

class AIAttack : public engine::ScriptBehaviour {
    ENGINE_CLASS(AIAttack, engine::ScriptBehaviour)
public:
    engine::Ref<ZombieManager> zombieManager;  // on the same object, taken once before the first frame
    int32_t _maxAttackCount = 4;  // steps of the combo
    float _AttackTime = 0.9f;     // nothing reads it
    engine::Ref<engine::BoxCollider> hitBox;  // the attack's hit box
    attackingStateEnemy AttackState = attackingStateEnemy::Idle;
    int32_t Attack = 1;           // the step to play next, 1.._maxAttackCount
    bool canNextAttack = false;   // only cleared; nothing reads it
    ENGINE_FIELDS(zombieManager, _maxAttackCount, _AttackTime, hitBox, AttackState, Attack, canNextAttack)

    // Starts one combo step.
    void StartAttack();
    // Animation events of the attack clips: the hit box on, off.
    void enableHitBox();
    void denableHitBox();
    ENGINE_METHODS(enableHitBox, denableHitBox)

protected:
    void start() override;
    void update() override;

private:
    engine::Routine attackStep();
};
