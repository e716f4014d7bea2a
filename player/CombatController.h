#pragma once
// The player's armed controller: strafing movement relative to the camera, running, a grounding move,
// and attack combos on the animator layer "Combat System" with the weapon in the holder's hand.
//
// Every frame, in this order: walking, running, the attack check, the grounding move, a weapon-switch
// routine while the holder switches; then, unless an attack runs, the weapon components are read
// again from the holder, the attack list is completed for the weapon in hand and the attack state is
// reset.
//
// An attack step is a routine: it sets the step's animator integer, waits one frame, reads the clip
// length L of the next state of "Combat System" and advances a timer by the frame time; at the step's
// StartEnabelDamage fraction of L it opens the melee hit box, at EndEnabelDamage it closes it, and past
// postImpact it chains to the next step while "Fire1" is held (a gun: while its target stays ready
// and it has cartridges). Only one attack routine lives at a time; it keeps the step it started with.
//
// The controller is blocked (no walking, running or attack) while a climb or parkour action runs
// (inAction), while hanging on a ledge (isHanging) or while the bomb thrower throws.

#include <cstdint>
#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider;
class Camera;
class CharacterController;
}  // namespace engine
class Attacks;
class BombController;
class MeleeWeapon;
class ShootingWeapon;
class WeaponHolder;

// Phase of the running attack step.
enum class attackingState : int32_t { Idle = 0, StartAttack = 1, MidAttack = 2, EndAttack = 3 };
ENGINE_ENUM_NAMES(attackingState, Idle, StartAttack, MidAttack, EndAttack)

class CombatController : public engine::ScriptBehaviour {
    ENGINE_CLASS(CombatController, engine::ScriptBehaviour)
public:
    // The single instance: the last one to wake.
    static engine::Ref<CombatController> instance;

    // Taken from the same object when the component wakes; cam is any camera in the scene.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Camera> cam;
    bool hasControl = false;  // kept by the action runner; nothing here reads it
    bool inAction = false;    // a climb or parkour action runs: blocks movement, running and attacks
    bool isHanging = false;   // hanging on a ledge: blocks the same
    // The first weapon holder on the object or its children, taken when the component wakes.
    engine::Ref<WeaponHolder> weaponHolder;
    // The first box collider on the holder and its active children; re-read in every frame without an
    // attack. A melee step switches it on and off.
    engine::Ref<engine::BoxCollider> HitBox;
    float combatWalkSpeed = 3;  // units per second
    float combatRunSpeed = 6;   // added while running, units per second
    float turnSpeed = 50;       // interpolation factor per second of the turn to the camera heading
    float dodgeTime = 1;        // editor value; nothing reads it
    bool Switch = false;        // editor value; nothing reads it
    // The grounding move. Its y falls by 2 (over "Ground") or 9 in every frame with something within
    // 2 units below, unscaled by the frame time and never reset; x and z are editor values.
    engine::Vector3 veloctty;
    attackingState AttackState = attackingState::Idle;
    // Every attack step of every weapon kind, in combo order.
    std::vector<engine::Ref<Attacks>> combatAttacks;
    // The steps of the weapon in hand, in the order of combatAttacks.
    std::vector<engine::Ref<Attacks>> currentAttacks;
    // The audio source on the same object; plays the melee weapon's attack clip.
    engine::Ref<engine::AudioSource> attackSounds;
    bool isAttacking = false;    // from the first step of an attack until its last step ends
    bool canNextAttack = false;  // cleared when a step chains or ends; nothing reads it
    int32_t nextAttack = 0;      // index into currentAttacks of the step to play
    bool isShooting = false;     // nothing reads or writes it
    // The weapon in hand, re-read in every frame without an attack; null when there is none.
    engine::Ref<MeleeWeapon> melee;
    engine::Ref<ShootingWeapon> shooter;
    // The bomb thrower on the same object; may be absent.
    engine::Ref<BombController> bombController;
    bool isInCombat = false;  // set the first time the player runs; never cleared
    ENGINE_FIELDS_OUT_OF_LINE()

    // Steps of the per-frame sequence.
    void CombatLocomotion();
    void combatRunning();
    void Attack();
    void grounded();
    // Appends to currentAttacks the steps of combatAttacks that belong to the weapon in hand and that
    // the list does not hold yet. Never removes any.
    void WeaponCheck();
    // Starts an attack step with currentAttacks[nextAttack]; nothing while an attack routine lives or
    // when nextAttack is not an index of currentAttacks.
    void StartAttack();
    // Starts a weapon-switch routine: it resets the attack now and, one frame later, empties the attack
    // list and builds it again for the weapon in hand.
    void Check();

    // Animation event of the gun's attack clips: fires the gun in hand when it holds a cartridge.
    void Shooting();
    // Switches the character controller on; animation events and the climb-up call it.
    void EnableCharaterController();
    ENGINE_METHODS(Shooting, EnableCharaterController)

protected:
    void awake() override;
    void update() override;

private:
    bool blocked() const;
    bool gunNotReady() const;
    // Faces the body toward the camera heading, as walking and running do.
    void turnToCamera(float cameraYaw);
    // nextAttack = 0 and the integer of the first step of the list (and of `step`, when it names
    // another one) set to 0.
    void resetAttack(const Attacks* step);
    engine::Routine attackStep(engine::Ref<Attacks> step);
    engine::Routine weaponSwitch();

    engine::RoutineHandle attackRoutine_;
};
