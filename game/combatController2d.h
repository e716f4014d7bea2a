#pragma once
// The side-view combat controller: the character walks and runs along world z with the engine's own
// input (the axis "Horizontal", the buttons "Run" and "Fire1"), faces its direction of travel
// (positive "Horizontal" toward -z), and attacks with the weapon in the scene's weapon holder the way
// the armed controller does: melee steps while "Fire1" is held, gun steps whenever the gun in hand has
// a ready target and cartridges, turning toward that target.
//
// Every frame, in this order: walking, running (with "Run" held both moves happen: the speeds add up
// and "Horizontal" ends the frame at 2), the attack check, and while the holder switches weapons the
// attack list is emptied and built again for the weapon in hand. The weapon components are read at
// start and at switches only.
//
// An attack step is a routine that keeps the step it started with: it sets the step's animator
// integer, waits one frame, reads the clip length L of the next state of "Combat System", and opens
// and closes the melee hit box at the step's damage fractions of L; past postImpact it chains to the
// next step (wrapping) while "Fire1" is held, or for a gun while its target stays ready and it has
// cartridges. It ends when the clip is over, when the controller is blocked (inAction, isHanging, a
// bomb throw), when the gun in hand loses its target, and when a weapon switch leaves the attack list
// empty or shorter than when the step started. The gun fires from its clips' animation event
// "Shooting", not from the routine.

#include <cstdint>
#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"
#include "player/CombatController.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider;
class CharacterController;
}  // namespace engine
class Attacks;
class BombController;
class MeleeWeapon;
class ShootingWeapon;
class WeaponHolder;

class combatController2d : public engine::ScriptBehaviour {
    ENGINE_CLASS(combatController2d, engine::ScriptBehaviour)
public:
    // Taken from the same object when the component wakes; every move goes through the controller.
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Animator> _animator;
    float _walkSpeed = 2;    // units per second at full axis
    float _runSpeed = 5.9f;  // added while "Run" is held
    int32_t nextAttack = 0;  // index into currentAttacks of the step to play
    bool isAttacking = false;    // from the first step of an attack until its last step ends
    bool canNextAttack = false;  // cleared when a step chains or is cut short; nothing reads it
    // The first weapon holder in the scene, found when the component wakes.
    engine::Ref<WeaponHolder> weaponHolder;
    bool inAction = false;   // blocks attacks; set only by the scene
    bool isHanging = false;  // blocks attacks; set only by the scene
    attackingState AttackState = attackingState::Idle;
    // Every attack step of every weapon kind, in combo order.
    std::vector<engine::Ref<Attacks>> combatAttacks;
    // The steps of the weapon in hand, in the order of combatAttacks.
    std::vector<engine::Ref<Attacks>> currentAttacks;
    // The audio source on the same object; plays the melee weapon's attack clip.
    engine::Ref<engine::AudioSource> attackSounds;
    bool isShooting = false;  // nothing reads or writes it
    // The weapon in hand, read at start (the melee weapon only) and at each weapon switch.
    engine::Ref<MeleeWeapon> melee;
    engine::Ref<ShootingWeapon> shooter;
    engine::Ref<BombController> bombController;  // set only by the scene
    // The melee weapon's hit box, switched by the attack steps.
    engine::Ref<engine::BoxCollider> HitBox;
    bool _running = false;  // the running move was made this frame
    ENGINE_FIELDS_OUT_OF_LINE()

    // Reads the weapon in hand from the holder and appends to currentAttacks the steps of
    // combatAttacks that belong to it and that the list does not hold yet. The first call
    // (isBeggning) leaves shooter as it is.
    void WeaponCheck(bool isBeggning);
    // Steps of the per-frame sequence.
    void Walk();
    void Run();
    void Attack();
    // Starts an attack step with currentAttacks[nextAttack]; nothing while an attack routine lives or
    // when nextAttack is not an index of currentAttacks.
    void StartAttack();

    // Animation event of the gun's attack clips: fires the gun in hand when it holds a cartridge.
    void Shooting();
    ENGINE_METHODS(Shooting)

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    bool blocked() const;
    bool gunNotReady() const;
    // Turns toward the heading of travel along z for axis value h.
    void turnAlong(float h);
    // nextAttack = 0 and the integer of the first step of the list (and of `step`, when it names
    // another one) set to 0.
    void resetAttack(const Attacks* step);
    engine::Routine attackStep(engine::Ref<Attacks> step);

    engine::RoutineHandle attackRoutine_;
};
