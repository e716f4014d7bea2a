/*
 * Moves a side-view character from the input axis and plays its attacks as a chain of timed steps.
 * Each update moves first, then looks for an attack to start, and rebuilds the step list while the
 * holder switches weapons. A step runs as the routine attackStep, and the handle attackRoutine_
 * admits one at a time. The routine and the per-frame code share nextAttack, AttackState and
 * isAttacking; the last also holds the character still. update relies on the controller and
 * animator that awake finds.
 */
#include "game/combatController2d.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/runtime.h"
#include "game/BombController.h"
#include "player/Attacks.h"
#include "player/MeleeWeapon.h"
#include "player/ShootingWeapon.h"
#include "player/WeaponHolder.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(combatController2d, controller, _animator, _walkSpeed, _runSpeed, nextAttack, isAttacking,
                     canNextAttack, weaponHolder, inAction, isHanging, AttackState, combatAttacks, currentAttacks,
                     attackSounds, isShooting, melee, shooter, bombController, HitBox, _running)

namespace {
constexpr const char* kCombatLayer = "Combat System";
constexpr float kDeadZone = 0.1f;
// Multiplied by the frame time: at 60 frames per second the factor is 0.5, from 30 downward it is
// clamped to 1 and the turn is immediate.
constexpr float kTurnRate = 30;  // interpolation factor per second of the turn toward the heading
// Below this squared length a direction counts as zero.
constexpr float kZeroSqr = 1e-5f * 1e-5f;
}  // namespace

void combatController2d::awake() {
    controller = getComponent<CharacterController>();
    _animator = getComponent<Animator>();
    attackSounds = getComponent<AudioSource>();
    weaponHolder = findObjectOfType<WeaponHolder>();
}

void combatController2d::start() { WeaponCheck(true); }

void combatController2d::update() {
    Walk();
    Run();
    Attack();
    if (weaponHolder && weaponHolder->isSwitching) {
        // WeaponCheck only appends, so without this the old weapon's steps would stay in the list.
        // nextAttack is kept, and StartAttack checks it against the new size.
        currentAttacks.clear();
        WeaponCheck(false);
    }
}

void combatController2d::WeaponCheck(bool isBeggning) {
    if (weaponHolder) {
        HitBox = weaponHolder->getComponentInChildren<BoxCollider>();
        melee = weaponHolder->getComponentInChildren<MeleeWeapon>();
        if (!isBeggning) shooter = weaponHolder->getComponentInChildren<ShootingWeapon>();
    } else {
        HitBox = {};
        melee = {};
        if (!isBeggning) shooter = {};
    }
    // On the first call the shooter passed here is whatever the field already held, since only the
    // hit box and melee weapon were read above.
    appendWeaponAttacks(currentAttacks, combatAttacks, static_cast<bool>(melee), shooter.get());
}

void combatController2d::turnAlong(float h) {
    Transform& t = transform();
    // Only the sign of h matters for the heading. It must not be 0, which the callers' dead zone
    // ensures. While running, both moves turn the body, so at 60 frames per second 0.5 and then
    // half of the rest cover 75% of the angle.
    t.setRotation(Quaternion::slerp(t.rotation(), Quaternion::lookRotation(Vector3(0.0f, 0.0f, -h)),
                                    mathf::clamp01(kTurnRate * Time::deltaTime())));
}

void combatController2d::Walk() {
    const float h = Input::getAxis("Horizontal");
    // An attack also ends here, so the character stands still and the animator shows no walking
    // until the step is over.
    if (std::fabs(h) < kDeadZone || isAttacking) {
        _animator->setFloat("Horizontal", 0.0f);
        return;
    }
    turnAlong(h);
    _animator->setFloat("Horizontal", 1.0f);
    controller->move(Vector3(0.0f, 0.0f, -h * _walkSpeed * Time::deltaTime()));
}

// Must come after Walk, which has already set the animator to 1 and made its own move. With the
// default speeds and a full axis the two moves add up to 2 + 5.9 = 7.9 units per second.
void combatController2d::Run() {
    const float h = Input::getAxis("Horizontal");
    _running = std::fabs(h) >= kDeadZone && Input::getButton("Run") && !isAttacking;
    if (!_running) return;
    turnAlong(h);
    _animator->setFloat("Horizontal", 2.0f);
    controller->move(Vector3(0.0f, 0.0f, -h * _runSpeed * Time::deltaTime()));
}

bool combatController2d::blocked() const {
    return inAction || isHanging || (bombController && bombController->throwing);
}

// False without a gun, so a melee step is not cut by this test.
bool combatController2d::gunNotReady() const { return shooter && !shooter->isready; }

void combatController2d::Attack() {
    if (blocked()) return;
    const bool holderFree = weaponHolder && !weaponHolder->isSwitching;
    if (shooter && shooter->currentAmmo >= 1 && shooter->isready && !isAttacking && holderFree) {
        if (const Transform* target = shooter->hit.transform()) {
            Vector3 toTarget = target->position() - transform().position();
            // The height difference is dropped so that the body turns about the vertical only and
            // does not tilt.
            toTarget.y = 0.0f;
            // A target straight above or below gives no heading: the body keeps its rotation.
            if (toTarget.sqrMagnitude() >= kZeroSqr) transform().setRotation(Quaternion::lookRotation(toTarget));
        }
        StartAttack();
    }
    // The time scale test keeps a held button from starting a melee step while the game is paused.
    if (melee && Input::getButton("Fire1") && Time::timeScale() > 0.0f && holderFree &&
        AttackState == attackingState::Idle && !isAttacking)
        StartAttack();
}

void combatController2d::StartAttack() {
    // Also covers a frame in which both the gun and the melee test in Attack ask for a step.
    if (attackRoutine_.running()) return;
    if (nextAttack < 0 || nextAttack >= static_cast<int32_t>(currentAttacks.size())) return;
    const Ref<Attacks> step = currentAttacks[static_cast<size_t>(nextAttack)];
    if (!step) return;
    attackRoutine_ = startRoutine(attackStep(step));
}

void combatController2d::resetAttack(const Attacks* step) {
    nextAttack = 0;
    resetAttackIntegers(*_animator, currentAttacks, step);
}

Routine combatController2d::attackStep(Ref<Attacks> step) {
    // A switch that leaves fewer steps than this one started with ends it: its index may be gone.
    const size_t steps = currentAttacks.size();
    // Checked before any state changes, so a step refused here sets no attack integer and opens no
    // hit box.
    if (blocked() || gunNotReady()) {
        resetAttack(step.get());
        co_await Wait::frame();
        AttackState = attackingState::Idle;
        isAttacking = false;
        canNextAttack = false;
        co_return;
    }
    AttackState = attackingState::StartAttack;
    isAttacking = true;
    if (melee && attackSounds && !attackSounds->isPlaying()) attackSounds->playOneShot(melee->attackSounds);
    _animator->setInteger(step->WeaponName, step->AttackIndex);
    // The animator needs a frame to react to the integer; only then is the next state the one
    // whose length is wanted.
    co_await Wait::frame();

    const float length = _animator->getNextAnimatorStateInfo(_animator->getLayerIndex(kCombatLayer)).length;
    float timer = 0.0f;
    // The hit box this step switched on; a step that ends before its window closes switches it off,
    // so that a knife does not go on hitting without an attack.
    Ref<BoxCollider> window;
    for (;;) {
        // Tests the time summed up to the previous pass, so the pass in which the timer crosses
        // the length still handles the damage window and chaining below.
        const bool over = timer > length;
        const bool cut = blocked() || gunNotReady() || currentAttacks.size() < steps;
        if (over || cut) {
            // window is the box this step opened, even if a weapon switch has pointed HitBox at
            // another one since.
            if (window && AttackState == attackingState::MidAttack) window->setEnabled(false);
            resetAttack(step.get());
            // isAttacking stays true for this frame, so the integers rest at 0 before another
            // attack can begin.
            co_await Wait::frame();
            AttackState = attackingState::Idle;
            isAttacking = false;
            if (!over) canNextAttack = false;
            co_return;
        }
        timer += Time::deltaTime();
        // A clip of length 0 counts as played through at once.
        const float played = length > 0.0f ? timer / length : mathf::Infinity;
        // Fractions of the clip: with a length of 0.8 s and a start of 0.25 the window opens once
        // the timer reaches 0.2 s. The two tests follow each other, so one long frame, or a clip
        // of length 0, can open and close the window in a single pass.
        if (played >= step->StartEnabelDamage && AttackState == attackingState::StartAttack) {
            AttackState = attackingState::MidAttack;
            if (melee && HitBox) {
                HitBox->setEnabled(true);
                window = HitBox;
            }
        }
        if (played >= step->EndEnabelDamage && AttackState == attackingState::MidAttack) {
            AttackState = attackingState::EndAttack;
            if (melee && HitBox) HitBox->setEnabled(false);
        }
        // Input and ammunition for the next step are not looked at before this point. Chaining
        // also needs EndAttack, so the damage window has closed even if postImpact lies earlier.
        if (played <= step->postImpact) {
            co_await Wait::frame();
            continue;
        }
        const bool meleeChain = melee && AttackState == attackingState::EndAttack && Input::getButton("Fire1");
        const bool gunChain = shooter && shooter->isready && AttackState == attackingState::EndAttack &&
                              shooter->currentAmmo >= 1;
        if (meleeChain || gunChain) {
            canNextAttack = false;
            const int32_t count = static_cast<int32_t>(currentAttacks.size());
            // Wraps in both directions: with 3 steps, 2 leads to 0, and a stored -2 gives 2. The
            // cut test above has already ended a step whose list shrank.
            nextAttack = ((nextAttack + 1) % count + count) % count;
            // StartAttack refuses while the handle is running, and this routine still is; letting
            // go of the handle lets the next step take its place. isAttacking stays true across
            // the change.
            attackRoutine_ = {};
            StartAttack();
            if (attackRoutine_.running()) co_return;
            // No playable step there: this one ends as after its clip.
            resetAttack(step.get());
            co_await Wait::frame();
            AttackState = attackingState::Idle;
            isAttacking = false;
            co_return;
        }
        co_await Wait::frame();
    }
}

void combatController2d::Shooting() {
    // Checked again because the event comes later than the test that started the step.
    if (shooter && shooter->currentAmmo > 0) shooter->Shoot();
}
