/*
 * Polls for zombies and lets the health and manager components on each decide which clip may
 * start; update() gates the scan by the timer, and voice() restarts that timer through its play
 * helper.
 */
#include "enemies/zombieSounds.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/runtime.h"
#include "enemies/AIHealth.h"
#include "enemies/ZombieManager.h"

using namespace engine;

ENGINE_DEFINE_FIELDS(zombieSounds, Zombie, getHit, dead, _presuit, attackSound, AudioSource_notLoop,
                     audioSource_Loop, timer)

namespace {
constexpr float kScanSeconds = 0.4f;
}

void zombieSounds::update() {
    timer += Time::deltaTime();
    if (timer < kScanSeconds) return;
    Zombie = GameObject::findGameObjectsWithTag("Enemy");
    if (Zombie.empty()) {
        timer = 0;
        return;
    }
    // A sound started for one zombie does not end the scan: the later ones are still visited and
    // meet the source checks in voice().
    for (const Ref<GameObject>& z : Zombie)
        if (z) voice(*z);
}

void zombieSounds::voice(GameObject& zombie) {
    const Ref<AIHealth> health = zombie.getComponent<AIHealth>();
    const Ref<ZombieManager> manager = zombie.getComponent<ZombieManager>();
    if (!manager) return;
    auto play = [this](AudioSource& source, const Ref<AudioClip>& clip) {
        source.playOneShot(clip);
        timer = 0;
    };
    AudioSource& once = *AudioSource_notLoop;
    if (health && !manager->isDead && !once.isPlaying() && health->_getHit) play(once, getHit);
    if (manager->isDead) {
        if (health && !health->isPlayed && !once.isPlaying()) {
            play(once, dead);
            // The mark lives on the zombie's health component; while the source is busy it stays
            // false, so a later scan tries again.
            health->isPlayed = true;
        }
        return;
    }
    if (manager->State == zombieState::presuit && !audioSource_Loop->isPlaying()) play(*audioSource_Loop, _presuit);
    if (manager->State == zombieState::Attack && !once.isPlaying()) play(once, attackSound);
}
