/*
 * Drives the unarmed character through per-frame checks that share their state as flags.
 * StartRolling(), jumping() and Attack() only start a routine; the routine raises its flag, waits
 * on the clip and lowers the flag at the end, and the other checks read these flags to hold back.
 * Grounded() runs before jumping() so that a jump is judged by this frame's ground result. A combo
 * advances from inside attackStep(), which hands over to the next step through startStep() while
 * isUnarmedAttacking stays set.
 */
#include "player/ThirdPersonController_UNARMED.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/touch_controls.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(ThirdPersonController_UNARMED, characterController, cam, animator, playerAudioSource, transposer,
                     LocomotionParameters, JumpingParameters, attackingParameters, isRolling, isCrouching, isGrounded,
                     isJumpping, canNextAttack, isUnarmedAttacking, isInCombat, isInShooting, CombatRunning, isDodging,
                     isAiming, sprintWithGun, lookAt, hasControl, inAction, isHanging, Velocity, Direction, nextAttack,
                     turnDampping, cameraDistance, screenX, screenY)

Ref<ThirdPersonController_UNARMED> ThirdPersonController_UNARMED::instance;

namespace {
constexpr const char* kLocomotionLayer = "Locomotion";
constexpr const char* kCrouchingLayer = "Crouching";
constexpr float kMoveDeadZone = 0.01f;
// Larger than the walking dead zone: a stick length of 0.05 walks, but gives no step as crouching
// starts.
constexpr float kCrouchStepDeadZone = 0.1f;
constexpr float kFireThreshold = 0.001f;

Vector3 stick() { return {TouchControls::getAxisRaw("Horizontal"), 0.0f, TouchControls::getAxisRaw("Vertical")}; }
// Tests a held axis, not a fresh press, so holding it starts an attack in the first frame the
// guards allow and also keeps the combo going.
bool fireHeld() { return TouchControls::getAxis("Fire1") >= kFireThreshold; }

// The played fraction of a clip of `length` seconds; a clip of length 0 counts as played through.
float played(float timer, float length) { return length > 0.0f ? timer / length : mathf::Infinity; }
}  // namespace

void ThirdPersonController_UNARMED::awake() { instance = Ref<ThirdPersonController_UNARMED>(this); }

void ThirdPersonController_UNARMED::start() {
    characterController = getComponent<CharacterController>();
    cam = findObjectOfType<Camera>();
    animator = getComponent<Animator>();
    playerAudioSource = getComponent<AudioSource>();
    const Ref<VirtualCamera>& follow = LocomotionParameters.TPC_Camera;
    transposer = follow ? follow->getComponentInChildren<FollowCamera>() : Ref<FollowCamera>();
    if (transposer) transposer->cameraDistance = LocomotionParameters.CameraDistance;
    // Closes the hit boxes whatever state the scene gave them, leaving it to an attack step to
    // open them.
    DisableHitBoxes();
}

void ThirdPersonController_UNARMED::update() {
    Walking();
    RUNNING();
    StartRolling();
    Crouching();
    Grounded();
    jumping();
    Attack();
}

// With "Run" held, Walking() and RUNNING() both call this, so the yaw takes two smoothing steps in
// that frame. It needs cam to be set.
Vector3 ThirdPersonController_UNARMED::turnToward(Vector3 input) {
    // atan2(x, z) measures from forward toward the right: stick (1, 0, 0) gives 90, and with the
    // camera at yaw 30 the heading is 120 degrees.
    const float heading = std::atan2(input.x, input.z) * mathf::Rad2Deg + cam->transform().eulerAngles().y;
    Transform& t = transform();
    const float yaw = mathf::smoothDampAngle(t.eulerAngles().y, heading, turnDampping, LocomotionParameters.turnSpeed,
                                             Time::deltaTime());
    t.setRotation(Quaternion::euler(0.0f, yaw, 0.0f));
    // Built from the full heading, not the smoothed yaw, so travel follows the stick at once while
    // the body is still turning.
    return Quaternion::euler(0.0f, heading, 0.0f) * Vector3::forward();
}

void ThirdPersonController_UNARMED::Walking() {
    // isCrouching is not among these flags, so a crouched character keeps moving here at
    // walkSpeed; RUNNING() does test it.
    if (isHanging || inAction || isInCombat || isInShooting || isAiming || isUnarmedAttacking) return;
    const Vector3 input = stick();
    Direction = input;
    const float dt = Time::deltaTime();
    if (input.magnitude() < kMoveDeadZone || isRolling) {
        animator->setFloat("Movement", 0.0f, 0.04f, dt);
        return;
    }
    const Vector3 travel = turnToward(input);
    animator->setFloat("Movement", 1.0f, 0.01f, dt);
    // During a jump the body still turns and "Movement" still updates, but walking adds no travel.
    if (!isJumpping) characterController->move(travel.normalized() * LocomotionParameters.walkSpeed * dt);
}

void ThirdPersonController_UNARMED::RUNNING() {
    if (isHanging || inAction || isInCombat || isInShooting || isCrouching || isAiming || isUnarmedAttacking) return;
    const Vector3 input = stick();
    Direction = input;
    if (input.magnitude() < kMoveDeadZone || !TouchControls::getButton("Run") || isRolling) return;
    const float dt = Time::deltaTime();
    const Vector3 travel = turnToward(input);
    animator->setFloat("Movement", 2.0f, 0.001f, dt);
    // Tests the phase and not isJumpping, so running is held back only during take-off and adds
    // travel again from InTheAir on.
    if (JumpingParameters.jumpingState != JumpingState::Jump)
        characterController->move(travel.normalized() * LocomotionParameters.runSpeed * dt);
}

void ThirdPersonController_UNARMED::Crouching() {
    const Vector3 input = stick();
    Direction = input;
    const bool pressed = TouchControls::getKeyDown(KeyCode::C);
    if (pressed && !isCrouching && !inAction && !isRolling && !isJumpping && !isAiming && !isUnarmedAttacking) {
        animator->setLayerWeight(animator->getLayerIndex(kCrouchingLayer), 1.0f);
        animator->setBool("isCrouching", true);
        isCrouching = true;
        if (input.magnitude() >= kCrouchStepDeadZone) {
            const float dt = Time::deltaTime();
            const Vector3 travel = turnToward(input);
            animator->setFloat("Movement", 1.0f, 0.01f, dt);
            characterController->move(travel.normalized() * LocomotionParameters.crouchSpeed * dt);
        } else {
            animator->setFloat("Movement", 0.0f);
        }
    } else if ((pressed && isCrouching) || inAction || isHanging) {
        // Also reached without a key press during an action or a hang, so a crouched character
        // that starts climbing leaves the crouching layer.
        animator->setBool("isCrouching", false);
        animator->setLayerWeight(animator->getLayerIndex(kCrouchingLayer), 0.0f);
        isCrouching = false;
    }
}

void ThirdPersonController_UNARMED::Grounded() {
    const jUMP& j = JumpingParameters;
    isGrounded = Physics::checkSphere(transform().position() + j.checkOffcit, j.checkRadiuse, j.Ground);
}

void ThirdPersonController_UNARMED::StartRolling() {
    if (!TouchControls::getButtonDown("Roll")) return;
    if (isHanging || inAction || isCrouching || isAiming || isRolling || isDodging || isJumpping || isUnarmedAttacking ||
        isInCombat || isInShooting)
        return;
    startRoutine(rollRoutine());
}

Routine ThirdPersonController_UNARMED::rollRoutine() {
    isRolling = true;
    animator->setBool("isRolling", true);
    co_await Wait::frame();
    // Counts on the transition into the roll having begun during the frame just waited, since the
    // length comes from the animator's next state.
    co_await Wait::seconds(animator->getNextAnimatorStateInfo(0).length);
    animator->setBool("isRolling", false);
    isRolling = false;
}

void ThirdPersonController_UNARMED::jumping() {
    if (!TouchControls::getButtonDown("Jump") || !isGrounded) return;
    if (isHanging || inAction || isUnarmedAttacking || isCrouching || isAiming || isJumpping || isInShooting ||
        isRolling || isDodging)
        return;
    startRoutine(jumpRoutine());
}

Routine ThirdPersonController_UNARMED::jumpRoutine() {
    // Tested before anything is set, so a routine that gives up here leaves no flag or phase
    // behind.
    if (inAction || isHanging) co_return;
    jUMP& j = JumpingParameters;
    j.jumpingState = JumpingState::Jump;
    isJumpping = true;
    if (j.jumpSound) playerAudioSource->playOneShot(j.jumpSound);
    animator->setBool("isJumpping", true);
    co_await Wait::frame();

    const float length = animator->getNextAnimatorStateInfo(animator->getLayerIndex(kLocomotionLayer)).length;
    float timer = 0.0f;
    // A length of 0 still enters the loop: played() returns infinity, and the first pass runs
    // through all the phases to None.
    while (timer <= length) {
        timer += Time::deltaTime();
        const float f = played(timer, length);
        // Separate tests, not else branches, so one pass can cross several thresholds. On a 1 s
        // clip with 0.1 and 0.8, f = 0.12 gives InTheAir, and f = 0.82 goes through Landing to
        // None in a single pass.
        if (f >= j.StartJumpingTime && j.jumpingState == JumpingState::Jump) j.jumpingState = JumpingState::InTheAir;
        if (f >= j.EndJumpingTime && j.jumpingState == JumpingState::InTheAir) j.jumpingState = JumpingState::Landing;
        if (f > j.EndJumpingTime && j.jumpingState == JumpingState::Landing) j.jumpingState = JumpingState::None;
        co_await Wait::frame();
    }
    animator->setBool("isJumpping", false);
    // isJumpping outlasts the animator's bool by a frame, which keeps a new jump, roll or crouch
    // from starting before the animator has seen the change.
    co_await Wait::frame();
    isJumpping = false;
    // Whatever the thresholds, a jump that has ended is no longer in any phase.
    j.jumpingState = JumpingState::None;
}

void ThirdPersonController_UNARMED::Attack() {
    if (!fireHeld()) return;
    // isUnarmedAttacking closes this entry while a step runs; follow-up steps come from
    // attackStep() instead.
    if (isHanging || inAction || isJumpping || isCrouching || isRolling || isUnarmedAttacking || isInShooting) return;
    if (isInCombat || isAiming) return;
    startStep();
}

bool ThirdPersonController_UNARMED::startStep() {
    const std::vector<Ref<Attacks>>& steps = attackingParameters.combatAttacks;
    if (nextAttack < 0 || nextAttack >= static_cast<int32_t>(steps.size())) return false;
    const Ref<Attacks> step = steps[static_cast<size_t>(nextAttack)];
    if (!step) return false;
    startRoutine(attackStep(step));
    return true;
}

// The step is passed by value because the routine outlives the call that starts it; a reference to
// startStep()'s local would dangle after the first wait.
Routine ThirdPersonController_UNARMED::attackStep(Ref<Attacks> step) {
    struct Attack& a = attackingParameters;
    a.attackState = attackState::StartAttack;
    isUnarmedAttacking = true;
    if (a.attackSound) playerAudioSource->playOneShot(a.attackSound);
    animator->setInteger(step->WeaponName, step->AttackIndex);
    co_await Wait::frame();

    const float length = animator->getNextAnimatorStateInfo(animator->getLayerIndex(kLocomotionLayer)).length;
    float timer = 0.0f;
    while (timer <= length) {
        timer += Time::deltaTime();
        const float f = played(timer, length);
        if (f >= step->StartEnabelDamage && a.attackState == attackState::StartAttack) {
            a.attackState = attackState::MedAttaack;
            EnableHitBoxes();
        }
        // Follows the opening test in the same pass, so a frame that jumps past both fractions
        // opens and closes the boxes together and still reaches EndAttack.
        if (f >= step->EndEnabelDamage && a.attackState == attackState::MedAttaack) {
            a.attackState = attackState::EndAttack;
            DisableHitBoxes();
        }
        // Tested in each remaining frame of the clip, so "Fire1" may also be pressed late in the
        // step and still chain.
        if (f > step->EndEnabelDamage && a.attackState == attackState::EndAttack && fireHeld()) {
            canNextAttack = false;
            const int32_t count = static_cast<int32_t>(a.combatAttacks.size());
            // With 3 steps the index runs 0, 1, 2, 0. The count test avoids a modulo by zero
            // should the list have been emptied while the step played.
            nextAttack = count > 0 ? (nextAttack + 1) % count : 0;
            // The next step takes over from here; without a playable one this step ends as after its clip.
            if (startStep()) co_return;
            break;
        }
        co_await Wait::frame();
    }
    nextAttack = 0;
    // Takes the parameter name from the first step, so the combo's steps must share one WeaponName
    // for this to reset the value set by the last.
    if (!a.combatAttacks.empty() && a.combatAttacks[0]) animator->setInteger(a.combatAttacks[0]->WeaponName, 0);
    co_await Wait::frame();
    // Released only after the extra frame: otherwise a held "Fire1" could set the parameter again
    // before the animator had seen the 0.
    a.attackState = attackState::Idle;
    canNextAttack = false;
    isUnarmedAttacking = false;
    if (transposer) transposer->cameraDistance = LocomotionParameters.CameraDistance;
}

void ThirdPersonController_UNARMED::EnableHitBoxes() {
    for (const Ref<Collider>& box : attackingParameters.hitBoxes)
        if (box) box->setEnabled(true);
}

void ThirdPersonController_UNARMED::DisableHitBoxes() {
    for (const Ref<Collider>& box : attackingParameters.hitBoxes)
        if (box) box->setEnabled(false);
}

void ThirdPersonController_UNARMED::EnableCharaterController() { characterController->setEnabled(true); }
