#pragma once
// A gun in the weapon holder: a magazine of currentAmmo cartridges (maxAmmo when full) and a spare
// stock of magazineSize.
//
// Every frame the gun reloads (on the held touch button "Reload", or by itself once the magazine is
// empty; reloading takes no time) and casts its sight: a sphere of radius 0.025 from the camera through
// the screen centre, up to weaponRange, against EnemyLayer. A hit is hidden when a ray from the armed
// controller's position to the hit object's position, no longer than that distance, meets something
// on Obstcale; the gun is then not ready. Otherwise it is ready when the hit object carries a character
// controller (a live main zombie's body; a dead one's is switched off, so the sight passes through).
// Without an armed controller in the scene the obstacle test is skipped.
//
// The armed controller starts gun attack steps while the gun is ready and loaded; their animation event
// fires Shoot(), which uses the sight of the latest frame.

#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/reflection_out_of_line.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class ParticleSystem;
class Sprite;
class Transform;
}  // namespace engine
class CombatController;

// The kinds of gun.
enum class ShootingWeaponType : int32_t { Rifle = 0, Shotgun = 1, Gun = 2 };
ENGINE_ENUM_NAMES(ShootingWeaponType, Rifle, Shotgun, Gun)

class ShootingWeapon : public engine::ScriptBehaviour {
    ENGINE_CLASS(ShootingWeapon, engine::ScriptBehaviour)
public:
    using type = ShootingWeaponType;

    type weaponType = type::Rifle;  // selects the attack steps and the ammunition pickup's amount
    float weaponDamage = 20;        // per shot
    float weaponRange = 70;         // of the sight, in units
    engine::Ref<engine::Sprite> weaponIcon;  // shown by the ammunition display
    engine::Vector3 position;                // editor value; nothing reads it
    std::vector<engine::Ref<engine::GameObject>> Enemies;  // editor value; nothing reads it
    int32_t spread = 0;                      // editor value; nothing reads it
    int32_t magazineSize = 0;   // spare cartridges outside the magazine
    int32_t maxAmmo = 0;        // magazine capacity: currentAmmo when the gun wakes
    int32_t currentAmmo = 30;   // cartridges in the magazine
    bool shooting = false;      // the sight hits something no obstacle hides; nothing reads it
    engine::Ref<engine::Transform> ShootPosition;  // editor value; nothing reads it
    engine::Ref<engine::Camera> cam;               // any camera of the scene, found when the gun wakes
    engine::Ref<CombatController> TPP;             // the armed controller, found when the gun wakes
    std::vector<engine::Ref<engine::ParticleSystem>> muzzleFlash;  // each plays at a shot
    engine::Ref<engine::ParticleSystem> bulletShell;               // emits one particle at a shot
    engine::Ref<engine::AudioSource> SoundAudio;   // plays the shot and the reload
    engine::Ref<engine::AudioClip> ShotSound;
    engine::Ref<engine::AudioClip> reloadSound;
    // The latest sight result; its collider reads as null once the hit object is gone. Run-time
    // state, not in the field list.
    engine::RaycastHit hit;
    bool allowInvoke = true;    // editor value; nothing reads it
    // One is shown at the hit point of each damaging shot, for 0.6 s.
    std::vector<engine::Ref<engine::GameObject>> EffectBlood;
    bool isready = false;       // a target is under the sight (see above)
    engine::LayerMask EnemyLayer = engine::LayerMask::nothing();  // what the sight can hit
    engine::LayerMask Obstcale = engine::LayerMask::nothing();    // what hides a target
    ENGINE_FIELDS_OUT_OF_LINE()

    // The per-frame reload: on "Reload" held, then on an empty magazine, each only while the magazine
    // is not full and spare cartridges remain.
    void MyInput();
    // Refills the magazine from the spare stock as far as both allow, with the reload sound.
    void ReloadFinished();
    // The sight test.
    void ShootManager();
    // One shot: nothing without a cartridge; otherwise the sound, the damage to a main zombie under the
    // sight (with a blood effect), the shell and the muzzle flash, and one cartridge less. It casts
    // nothing itself.
    void Shoot();
    // Adds spare cartridges, for every kind of gun. The stock stops at the largest 32-bit count.
    void FillMagazine(int Amount);

protected:
    void awake() override;
    void update() override;
};
