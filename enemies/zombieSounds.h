#pragma once
// One per scene: voices every main zombie through two shared audio sources, a hit sound while a
// zombie's hit reaction runs, a pursuit sound while one pursues, an attack sound while one attacks
// and a death sound once per zombie (while its object still exists).
//
// Every frame the timer grows; from 0.4 s on, the zombies (the objects tagged "Enemy"; those without
// a ZombieManager are skipped) are scanned in the order found and each may start a one-shot on a
// source that is idle. A started sound, or a scan that finds no zombie, sets the timer back to 0, so
// after a sound the next scan comes 0.4 s later; while the sources are busy it scans every frame.

#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class zombieSounds : public engine::ScriptBehaviour {
    ENGINE_CLASS(zombieSounds, engine::ScriptBehaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> Zombie;  // the objects tagged "Enemy" at the last scan
    engine::Ref<engine::AudioClip> getHit;
    engine::Ref<engine::AudioClip> dead;
    engine::Ref<engine::AudioClip> _presuit;
    engine::Ref<engine::AudioClip> attackSound;
    engine::Ref<engine::AudioSource> AudioSource_notLoop;  // the hit, attack and death sounds
    engine::Ref<engine::AudioSource> audioSource_Loop;     // the pursuit sound
    float timer = 0;  // seconds since the last sound started (or the last scan that found no zombie)
    ENGINE_FIELDS_OUT_OF_LINE()

protected:
    void update() override;

private:
    void voice(engine::GameObject& zombie);
};
