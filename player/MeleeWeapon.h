#pragma once
// A melee weapon (a knife by default) in the weapon holder. Its box collider is the armed controller's
// hit box: switched off before the first frame, on and off again by the attack steps. A collider
// tagged "Enemy" that enters it takes weaponDamage through the main zombie's health on that very
// object, and the blood effect shows one unit above it (along its up axis) for 0.35 s. Each entry hits
// once: a collider that stays inside is not hit again until it has left, or the hit box was switched
// off, and entered again.
//
// The trail renderer is on exactly while the owning controller attacks: the armed controller when is3d,
// else the side-view controller.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/renderer.h"
#include "engine/runtime/script_behaviour.h"
#include "game/combatController2d.h"
#include "player/CombatController.h"

class MeleeWeapon : public engine::ScriptBehaviour {
    ENGINE_CLASS(MeleeWeapon, engine::ScriptBehaviour)
public:
    std::string WeaponName = "Knife";  // display name; nothing reads it
    bool isSword = false;              // editor value; nothing reads it
    float weaponDamage = 20;           // per hit
    // Shown while the owning controller attacks. Any renderer serves as the trail.
    engine::Ref<engine::Renderer> weaponTrail;
    // Played by the armed controller at the start of each step.
    engine::Ref<engine::AudioClip> attackSounds;
    // Found among the weapon's parents once before the first frame.
    engine::Ref<CombatController> combatController;
    engine::Ref<combatController2d> combatController2D;
    // The box collider on the weapon's own object, found once before the first frame.
    engine::Ref<engine::BoxCollider> hitCollider;
    bool isShooter = false;  // true: the weapon deals no damage
    engine::Ref<engine::GameObject> blood;  // hit effect template
    bool is3d = true;        // the trail follows the armed controller (true) or the side-view one
    ENGINE_FIELDS(WeaponName, isSword, weaponDamage, weaponTrail, attackSounds, combatController, combatController2D,
                  hitCollider, isShooter, blood, is3d)

    void onTriggerEnter(engine::Collider& other) override;

protected:
    void start() override;
    void update() override;
};
