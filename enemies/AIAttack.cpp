/*
 * Runs the attack combo as a chain of coroutines, one per step. update starts a step while the
 * shared ZombieManager is in Attack and isAttacking is clear. attackStep then holds that flag,
 * moves AttackState forward with the clip, and either starts its successor or releases the flag.
 */
#include "enemies/AIAttack.h"

#include "engine/animation/animator.h"
#include "engine/math/mathf.h"
#include "engine/runtime/runtime.h"

using namespace engine;

namespace {
constexpr int kAttackLayer = 1;
constexpr float kMidFraction = 0.25f;
constexpr float kEndFraction = 0.5f;
constexpr float kChainFraction = 0.8f;
}  // namespace

void AIAttack::start() {
    zombieManager = getComponent<ZombieManager>();
    if (hitBox) hitBox->setEnabled(false);
}

void AIAttack::update() {
    if (zombieManager && zombieManager->State == zombieState::Attack && !zombieManager->isAttacking) StartAttack();
}

void AIAttack::StartAttack() { startRoutine(attackStep()); }

void AIAttack::enableHitBox() { hitBox->setEnabled(true); }

void AIAttack::denableHitBox() { hitBox->setEnabled(false); }

Routine AIAttack::attackStep() {
    Animator& animator = *zombieManager->animator;
    zombieManager->isAttacking = true;
    AttackState = attackingStateEnemy::StartAttack;
    animator.setInteger("attack", Attack);
    co_await Wait::frame();

    // Read one frame after "attack" is set, so the animator has had a frame to begin the
    // transition whose target is measured.
    const float length = animator.getNextAnimatorStateInfo(kAttackLayer).length;
    float timer = 0.0f;
    for (;;) {
        if (timer > length) {
            animator.setInteger("attack", 0);
            co_await Wait::frame();
            animator.setLayerWeight(kAttackLayer, 0.0f);
            AttackState = attackingStateEnemy::Idle;
            zombieManager->isAttacking = false;
            canNextAttack = false;
            co_return;
        }
        timer += Time::deltaTime();
        // A clip of length 0 counts as played through at once.
        const float played = length > 0.0f ? timer / length : mathf::Infinity;
        // These checks fall through in order, so one long frame can pass several phases. For a 2 s
        // clip the marks lie at 0.5, 1.0 and just past 1.6 s.
        if (played >= kMidFraction && AttackState == attackingStateEnemy::StartAttack)
            AttackState = attackingStateEnemy::MidAttack;
        if (played >= kEndFraction && AttackState == attackingStateEnemy::MidAttack)
            AttackState = attackingStateEnemy::EndAttack;
        if (played > kChainFraction && AttackState == attackingStateEnemy::EndAttack &&
            zombieManager->State == zombieState::Attack) {
            canNextAttack = false;
            Attack = Attack < _maxAttackCount ? Attack + 1 : 1;
            // isAttacking stays set across the hand-over, which keeps update from starting a
            // second step beside this one.
            StartAttack();
            co_return;
        }
        co_await Wait::frame();
    }
}
