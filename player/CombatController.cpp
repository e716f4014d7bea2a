/*
 * Turns stick and button input into movement, and runs attack steps as routines that share
 * AttackState, isAttacking and nextAttack with the per-frame update. While isAttacking is set, the
 * update leaves the weapon references and the attack state alone. StartAttack is the one way into
 * a step, both from the per-frame attack check and from a step that chains to the next. A step
 * that ends without chaining resets the animator integers, waits a frame and only then goes idle.
 */
#include "player/CombatController.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/touch_controls.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "game/BombController.h"
#include "player/Attacks.h"
#include "player/MeleeWeapon.h"
#include "player/ShootingWeapon.h"
#include "player/WeaponHolder.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(CombatController, animator, characterController, cam, hasControl, inAction, isHanging,
                     weaponHolder, HitBox, combatWalkSpeed, combatRunSpeed, turnSpeed, dodgeTime, Switch, veloctty,
                     AttackState, combatAttacks, currentAttacks, attackSounds, isAttacking, canNextAttack, nextAttack,
                     isShooting, melee, shooter, bombController, isInCombat)

Ref<CombatController> CombatController::instance;

namespace {
constexpr const char* kCombatLayer = "Combat System";
constexpr float kStickDeadZone = 0.001f;
// Below this squared length a direction counts as zero.
constexpr float kZeroSqr = 1e-5f * 1e-5f;

Vector3 stick() {
    return {TouchControls::getAxisRaw("Horizontal"), 0.0f, TouchControls::getAxisRaw("Vertical")};
}

// The direction of travel for stick (h, v): the stick's angle from straight ahead, turned by the
// camera's yaw.
Vector3 travelDirection(Vector3 s, float cameraYaw) {
    // With x first the angle is measured from straight ahead and grows to the right: stick (1, 0)
    // gives 90 degrees, and a camera yaw of 30 makes it 120. A centred stick would give 0, a real
    // heading, so callers test the dead zone first.
    const float heading = std::atan2(s.x, s.z) * mathf::Rad2Deg + cameraYaw;
    return Quaternion::euler(0.0f, heading, 0.0f) * Vector3::forward();
}
}  // namespace

void CombatController::awake() {
    instance = Ref<CombatController>(this);
    animator = getComponent<Animator>();
    characterController = getComponent<CharacterController>();
    bombController = getComponent<BombController>();
    attackSounds = getComponent<AudioSource>();
    weaponHolder = getComponentInChildren<WeaponHolder>();
    cam = findObjectOfType<Camera>();
}

void CombatController::update() {
    CombatLocomotion();
    combatRunning();
    Attack();
    grounded();
    if (!weaponHolder) return;
    // Stands before the isAttacking exit, so a switch starts its reset routine even during a step.
    if (weaponHolder->isSwitching) Check();
    // Nothing below may run during a step: it would replace HitBox and melee under the routine and
    // put nextAttack back to 0, which breaks the combo.
    if (isAttacking) return;

    HitBox = weaponHolder->getComponentInChildren<BoxCollider>();
    melee = weaponHolder->getComponentInChildren<MeleeWeapon>();
    shooter = weaponHolder->getComponentInChildren<ShootingWeapon>();
    // Reads melee and shooter, so it has to follow their refresh above.
    WeaponCheck();
    nextAttack = 0;
    if (!currentAttacks.empty() && currentAttacks[0]) animator->setInteger(currentAttacks[0]->WeaponName, 0);
    AttackState = attackingState::Idle;
    isAttacking = false;
}

bool CombatController::blocked() const { return inAction || isHanging || (bombController && bombController->throwing); }

// Having no gun counts as ready, so a melee step is not ended by this test.
bool CombatController::gunNotReady() const { return shooter && !shooter->isready; }

void CombatController::turnToCamera(float cameraYaw) {
    Transform& t = transform();
    // The clamp keeps a long frame from passing the factor 1. With turnSpeed 50, a frame of 0.01 s
    // covers half of the remaining turn and one of 0.02 s or more all of it.
    t.setRotation(Quaternion::slerp(t.rotation(), Quaternion::euler(0.0f, cameraYaw, 0.0f),
                                    mathf::clamp01(turnSpeed * Time::deltaTime())));
}

void CombatController::CombatLocomotion() {
    if (blocked()) return;
    const Vector3 s = stick();
    // Written before the exit below, so the animator also sees the stick return to zero and
    // follows it during an attack.
    animator->setFloat("X", s.x);
    animator->setFloat("Y", s.z);
    if (s.magnitude() < kStickDeadZone || isAttacking) return;
    const float cameraYaw = cam->transform().eulerAngles().y;
    const Vector3 direction = travelDirection(s, cameraYaw);
    turnToCamera(cameraYaw);
    // The stick's tilt does not scale the speed: a slight push past the dead zone already moves at
    // full combatWalkSpeed.
    characterController->move(direction.normalized() * combatWalkSpeed * Time::deltaTime());
}

void CombatController::combatRunning() {
    if (blocked()) return;
    const Vector3 s = stick();
    animator->setFloat("Horizontal", s.x);
    animator->setFloat("Vertical", s.z);
    if (TouchControls::getButton("Run") && s.magnitude() >= kStickDeadZone && !isAttacking) {
        isInCombat = true;
        animator->setBool("Running Combat", true);
        const float cameraYaw = cam->transform().eulerAngles().y;
        const Vector3 direction = travelDirection(s, cameraYaw);
        turnToCamera(cameraYaw);
        // Comes on top of the walking move of the same frame: with the default speeds, 3 + 6 = 9
        // units per second.
        characterController->move(direction.normalized() * combatRunSpeed * Time::deltaTime());
    } else {
        animator->setBool("Running Combat", false);
    }
}

void CombatController::grounded() {
    RaycastHit hit;
    if (!Physics::raycast(transform().position(), -transform().up(), hit, 2.0f)) return;
    veloctty.y += hit.collider->compareTag("Ground") ? -2.0f : -9.0f;
    characterController->move(veloctty);
}

void CombatController::WeaponCheck() {
    appendWeaponAttacks(currentAttacks, combatAttacks, static_cast<bool>(melee), shooter.get());
}

void CombatController::Attack() {
    if (blocked()) return;
    // A gun needs no button here: being ready with a cartridge is enough to start a step.
    if (shooter && shooter->currentAmmo >= 1 && shooter->isready && !isAttacking) {
        if (const Transform* target = shooter->hit.transform()) {
            Vector3 toTarget = target->position() - transform().position();
            // Dropping the height difference leaves a turn about the vertical axis alone, so the
            // body stays upright when the target is higher or lower.
            toTarget.y = 0.0f;
            // A target straight above or below gives no heading: the body keeps its rotation.
            if (toTarget.sqrMagnitude() >= kZeroSqr) transform().setRotation(Quaternion::lookRotation(toTarget));
        }
        if (!currentAttacks.empty()) StartAttack();
    }
    // The time scale test keeps a press during a pause from starting a step.
    if (melee && TouchControls::getButton("Fire1") && Time::timeScale() > 0.0f &&
        AttackState == attackingState::Idle && !isAttacking && !(bombController && bombController->throwing)) {
        if (!currentAttacks.empty()) StartAttack();
    }
}

void CombatController::StartAttack() {
    if (attackRoutine_.running()) return;
    // Also covers an empty list, where no index passes.
    if (nextAttack < 0 || nextAttack >= static_cast<int32_t>(currentAttacks.size())) return;
    const Ref<Attacks> step = currentAttacks[static_cast<size_t>(nextAttack)];
    if (!step) return;
    attackRoutine_ = startRoutine(attackStep(step));
}

void CombatController::Check() { startRoutine(weaponSwitch()); }

void CombatController::resetAttack(const Attacks* step) {
    nextAttack = 0;
    resetAttackIntegers(*animator, currentAttacks, step);
}

// The step is passed by value, so the routine still holds it after a weapon switch empties
// currentAttacks.
Routine CombatController::attackStep(Ref<Attacks> step) {
    if (blocked() || gunNotReady()) {
        resetAttack(step.get());
        co_await Wait::frame();
        AttackState = attackingState::Idle;
        isAttacking = false;
        co_return;
    }
    AttackState = attackingState::StartAttack;
    isAttacking = true;
    if (melee && attackSounds && !attackSounds->isPlaying()) attackSounds->playOneShot(melee->attackSounds);
    animator->setInteger(step->WeaponName, step->AttackIndex);
    co_await Wait::frame();

    // Read only after the frame of waiting, which gives the animator an update to react to the
    // integer set above.
    const float length = animator->getNextAnimatorStateInfo(animator->getLayerIndex(kCombatLayer)).length;
    float timer = 0.0f;
    for (;;) {
        const bool over = timer > length;
        if (over || blocked() || gunNotReady()) {
            resetAttack(step.get());
            co_await Wait::frame();
            AttackState = attackingState::Idle;
            isAttacking = false;
            if (over) canNextAttack = false;
            co_return;
        }
        timer += Time::deltaTime();
        // A clip of length 0 counts as played through at once.
        const float played = length > 0.0f ? timer / length : mathf::Infinity;
        // The thresholds are fractions of the clip: 0.3 s into a clip of 1.2 s is 0.25. The phase
        // test makes the hit box open once per step.
        if (played >= step->StartEnabelDamage && AttackState == attackingState::StartAttack) {
            AttackState = attackingState::MidAttack;
            if (melee && HitBox) HitBox->setEnabled(true);
        }
        // A separate test after the opening one, so a long frame that passes both thresholds goes
        // through both phases in the same pass and still reaches EndAttack.
        if (played >= step->EndEnabelDamage && AttackState == attackingState::MidAttack) {
            AttackState = attackingState::EndAttack;
            if (melee && HitBox) HitBox->setEnabled(false);
        }
        if (played <= step->postImpact) {
            co_await Wait::frame();
            continue;
        }
        // Requiring EndAttack means the hit box has been closed again before the next step begins.
        // Holding the button is enough; no new press is needed.
        const bool meleeChain = melee && AttackState == attackingState::EndAttack && TouchControls::getButton("Fire1");
        const bool gunChain = shooter && shooter->isready && AttackState == attackingState::EndAttack &&
                              shooter->currentAmmo >= 1;
        if ((meleeChain || gunChain) && !currentAttacks.empty()) {
            canNextAttack = false;
            const int32_t count = static_cast<int32_t>(currentAttacks.size());
            // Wraps to the start of the combo: with 3 steps, index 2 gives 3 % 3 = 0. Adding count
            // and taking the remainder again keeps a negative index in range: -5 gives -1, then 2.
            nextAttack = ((nextAttack + 1) % count + count) % count;
            // This routine is still running, so its own handle would make StartAttack return at
            // once; the handle is emptied first.
            attackRoutine_ = {};
            StartAttack();
            // The new step has taken over, so isAttacking and the integers are left as they are.
            if (attackRoutine_.running()) co_return;
            // The list holds no playable step there: this step ends as after its clip.
            resetAttack(step.get());
            co_await Wait::frame();
            AttackState = attackingState::Idle;
            isAttacking = false;
            co_return;
        }
        co_await Wait::frame();
    }
}

Routine CombatController::weaponSwitch() {
    nextAttack = 0;
    // The integer's name comes from the old list, so it is reset before the list is emptied.
    if (!currentAttacks.empty() && currentAttacks[0]) animator->setInteger(currentAttacks[0]->WeaponName, 0);
    co_await Wait::frame();
    AttackState = attackingState::Idle;
    isAttacking = false;
    // WeaponCheck only appends, so without this the steps of the previous weapon would stay in the
    // combo.
    currentAttacks.clear();
    WeaponCheck();
}

void CombatController::Shooting() {
    if (shooter && shooter->currentAmmo > 0) shooter->Shoot();
}

void CombatController::EnableCharaterController() { characterController->setEnabled(true); }
