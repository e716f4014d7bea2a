/*
 * Runs a gun's frame as reload first, then sight test, and leaves the sight result in hit for a
 * later Shoot(). Cartridges move between two counters: ReloadFinished() shifts them from
 * magazineSize to currentAmmo, Shoot() takes one from currentAmmo, and FillMagazine() adds to
 * magazineSize. A shot with nothing under the sight still costs a cartridge and plays its effects.
 */
#include "player/ShootingWeapon.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/touch_controls.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/sprite.h"
#include "enemies/AIHealth.h"
#include "player/CombatController.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(ShootingWeapon, weaponType, weaponDamage, weaponRange, weaponIcon, position, Enemies, spread,
                     magazineSize, maxAmmo, currentAmmo, shooting, ShootPosition, cam, TPP, muzzleFlash, bulletShell,
                     SoundAudio, ShotSound, reloadSound, allowInvoke, EffectBlood, isready, EnemyLayer, Obstcale)

namespace {
constexpr float kSightRadius = 0.025f;
constexpr float kBloodSeconds = 0.6f;

// The shot and the reload share one source, so each call replaces the clip set by the one before.
void play(const Ref<AudioSource>& source, const Ref<AudioClip>& clip) {
    if (!source) return;
    source->clip = clip;
    source->play();
}
}  // namespace

void ShootingWeapon::awake() {
    maxAmmo = currentAmmo;
    cam = findObjectOfType<Camera>();
    TPP = findObjectOfType<CombatController>();
}

void ShootingWeapon::update() {
    MyInput();
    ShootManager();
}

void ShootingWeapon::MyInput() {
    if (TouchControls::getButton("Reload") && currentAmmo < maxAmmo && magazineSize > 0) ReloadFinished();
    // A reload by the line above has moved at least one cartridge, so the two don't normally both
    // run in a frame.
    if (currentAmmo <= 0 && currentAmmo < maxAmmo && magazineSize > 0) ReloadFinished();
}

void ShootingWeapon::ReloadFinished() {
    play(SoundAudio, reloadSound);
    // With 12 of 30 loaded and 10 spare, min(10, 18) moves 10, leaving 22 loaded and none spare.
    // The max with 0 keeps a negative stock or an overfull magazine from moving cartridges
    // backwards.
    const int32_t moved = std::max(0, std::min(magazineSize, maxAmmo - currentAmmo));
    magazineSize -= moved;
    currentAmmo += moved;
}

void ShootingWeapon::ShootManager() {
    // The screen centre, each half in whole pixels.
    const Vector3 centre(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2), 0.0f);
    if (!cam || !Physics::sphereCast(cam->screenPointToRay(centre), kSightRadius, hit, weaponRange, EnemyLayer)) {
        // Cleared so that Shoot() can't damage a target from an earlier frame.
        hit = {};
        isready = shooting = false;
        return;
    }
    const GameObject& target = *hit.gameObject();
    if (TPP) {
        const Vector3 from = TPP->transform().position();
        const Vector3 toTarget = target.transform().position() - from;
        if (Physics::raycast(from, toTarget, toTarget.magnitude(), Obstcale)) {
            isready = shooting = false;
            return;
        }
    }
    shooting = true;
    isready = static_cast<bool>(target.getComponent<CharacterController>());
}

void ShootingWeapon::Shoot() {
    if (currentAmmo < 1) return;
    play(SoundAudio, ShotSound);
    if (const GameObject* target = hit.gameObject()) {
        // The collider that was hit may sit on a child of the object carrying the health.
        if (const Ref<AIHealth> health = target->getComponentInParent<AIHealth>()) {
            health->TakeDamage(weaponDamage);
            if (!EffectBlood.empty()) {
                // Relies on the integer range excluding its upper bound: with 3 effects, k is 0, 1
                // or 2.
                const size_t k = static_cast<size_t>(Random::range(0, static_cast<int>(EffectBlood.size())));
                if (const Ref<GameObject>& effect = EffectBlood[k])
                    destroy(instantiate(effect, hit.point, Quaternion::lookRotation(hit.normal)), kBloodSeconds);
            }
        }
    }
    if (bulletShell) bulletShell->emit(1);
    for (const Ref<ParticleSystem>& flash : muzzleFlash)
        if (flash) flash->play();
    currentAmmo -= 1;
}

void ShootingWeapon::FillMagazine(int Amount) {
    // Summed in 64 bits, because adding 1 to a stock of 2147483647 would overflow 32 bits before
    // the clamp could act.
    const int64_t sum = int64_t(magazineSize) + int64_t(Amount);
    magazineSize = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
}
