#pragma once
// The unarmed player controller: walking and running in the stick's direction relative to the camera
// (the body turns smoothly into the direction of travel), crouching, rolling, a timed jump state and
// an unarmed attack combo whose hit boxes damage the simple zombie. The jump's and the roll's travel
// come from the animation's root motion; this component only sequences them.
//
// Every frame, in this order: walking, running, the roll check, crouching, the ground check, the jump
// check, the attack check. With "Run" held both walking and running move (walkSpeed + runSpeed).
//
// The jump, the roll and each attack step are routines timed by the clip length L of the next state
// of the "Locomotion" layer (layer 0 for the roll), read one frame after their animator parameter is
// set. A jump goes Jump -> InTheAir (at StartJumpingTime of L) -> Landing (at EndJumpingTime) -> None
// (past EndJumpingTime), and is None again when it ends. An attack step opens the hit boxes at the
// step's StartEnabelDamage fraction, closes them at EndEnabelDamage and, while the axis "Fire1" is
// held, chains to the next step (after the last, the first) right as the window has closed.
//
// Flags set elsewhere block actions: isAiming and isInCombat (the lock-on acts only while one is set)
// stop walking, running, rolling and attacks; inAction and isHanging stop nearly everything.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/layers.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/virtual_camera.h"
#include "engine/runtime/script_behaviour.h"
#include "player/Attacks.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class CharacterController;
}  // namespace engine

enum class JumpingState : int32_t { None = 0, Jump = 1, InTheAir = 2, Falling = 3, Landing = 4 };
ENGINE_ENUM_NAMES(JumpingState, None, Jump, InTheAir, Falling, Landing)

enum class attackState : int32_t { Idle = 0, StartAttack = 1, MedAttaack = 2, EndAttack = 3 };
ENGINE_ENUM_NAMES(attackState, Idle, StartAttack, MedAttaack, EndAttack)

class ThirdPersonController_UNARMED : public engine::ScriptBehaviour {
    ENGINE_CLASS(ThirdPersonController_UNARMED, engine::ScriptBehaviour)
public:
    struct movement {
        float walkSpeed = 2;     // units per second
        float runSpeed = 4.5f;   // units per second, added to walking while "Run" is held
        float turnSpeed = 0.2f;  // smoothing time of the body's turn, seconds
        float crouchSpeed = 2;   // units per second, only in the frame crouching starts
        engine::Ref<engine::VirtualCamera> TPC_Camera;  // the follow camera
        float CameraDistance = 3;  // the follow camera's framing distance
    };
    struct jUMP {
        JumpingState jumpingState = JumpingState::None;
        float StartJumpingTime = 0.1f;  // clip fraction at which the jump is in the air
        float EndJumpingTime = 0.8f;    // clip fraction at which it lands
        engine::Ref<engine::AudioClip> jumpSound;
        engine::LayerMask Ground = 0;   // walkable ground for the ground check
        float GravityForce = 9.8f;      // nothing reads it
        float checkRadiuse = 0.2f;      // radius of the ground check's sphere
        engine::Vector3 checkOffcit;    // offset of that sphere from the character's position
    };
    struct Attack {
        ::attackState attackState = ::attackState::Idle;
        std::vector<engine::Ref<Attacks>> combatAttacks;  // the combo's steps, in order
        std::vector<engine::Ref<engine::Collider>> hitBoxes;  // the unarmed hit triggers
        engine::Ref<engine::AudioClip> attackSound;
        float _AttackCameraDiatance = 1.5f;  // nothing reads it
    };

    // The single instance: the last one to wake.
    static engine::Ref<ThirdPersonController_UNARMED> instance;

    // Taken once before the first frame: from the same object; cam is any camera in the scene and
    // transposer the follow camera's framing in the children of TPC_Camera.
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> playerAudioSource;
    engine::Ref<engine::FollowCamera> transposer;
    movement LocomotionParameters;
    jUMP JumpingParameters;
    struct Attack attackingParameters;  // "struct": the record shares its name with the attack check
    bool isRolling = false;
    bool isCrouching = false;
    bool isGrounded = false;
    bool isJumpping = false;
    bool canNextAttack = false;  // only cleared
    bool isUnarmedAttacking = false;
    bool isInCombat = false;     // set elsewhere; blocks walking, running, rolling and attacks
    bool isInShooting = false;   // set elsewhere; blocks the same and the jump
    bool CombatRunning = false;  // nothing reads it
    bool isDodging = false;      // set elsewhere; blocks rolling and jumping
    bool isAiming = false;       // set elsewhere; blocks walking, running, rolling, crouching, jumps, attacks
    bool sprintWithGun = false;  // nothing reads it
    bool lookAt = false;         // the lock-on's state, written by the lock-on
    bool hasControl = false;     // nothing reads it
    bool inAction = false;       // a climb or parkour action runs
    bool isHanging = false;      // hanging on a ledge
    engine::Vector3 Velocity;    // nothing moves by it
    engine::Vector3 Direction;   // the last stick input (h, 0, v)
    int32_t nextAttack = 0;      // index into combatAttacks of the step to play
    float turnDampping = 0;      // the turn smoothing's velocity, carried between frames
    float cameraDistance = 3;    // nothing reads it
    float screenX = 0.5f;        // nothing reads it
    float screenY = 0.5f;        // nothing reads it
    ENGINE_FIELDS_OUT_OF_LINE()

    // Steps of the per-frame sequence.
    void Walking();
    void RUNNING();
    void StartRolling();
    void Crouching();
    void Grounded();
    void jumping();
    void Attack();

    // Switch every collider of hitBoxes on or off.
    void EnableHitBoxes();
    void DisableHitBoxes();
    // Animation event: switches the character controller on.
    void EnableCharaterController();
    ENGINE_METHODS(EnableCharaterController)

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    // One smoothing step of the body's yaw toward the stick's heading; returns the direction of travel.
    engine::Vector3 turnToward(engine::Vector3 input);
    // Starts a step with combatAttacks[nextAttack]; false when that is no playable step.
    bool startStep();
    engine::Routine rollRoutine();
    engine::Routine jumpRoutine();
    engine::Routine attackStep(engine::Ref<Attacks> step);
};

ENGINE_RECORD_FIELDS(ThirdPersonController_UNARMED::movement, walkSpeed, runSpeed, turnSpeed, crouchSpeed, TPC_Camera,
                     CameraDistance)
ENGINE_RECORD_FIELDS(ThirdPersonController_UNARMED::jUMP, jumpingState, StartJumpingTime, EndJumpingTime, jumpSound,
                     Ground, GravityForce, checkRadiuse, checkOffcit)
ENGINE_RECORD_FIELDS(struct ThirdPersonController_UNARMED::Attack, attackState, combatAttacks, hitBoxes, attackSound,
                     _AttackCameraDiatance)
