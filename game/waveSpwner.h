#pragma once
// The endless counted-wave spawner. After a countdown of timeBetweenWaves before the first wave, each
// wave creates its templates Count times, one batch every 1 / Rate seconds (scaled time), each
// template at its own randomly drawn spawn point; once no enemy is left the next wave starts at once,
// and the last wave repeats for ever. The label shows the current wave's Wave text every frame.
//
// Live enemies are active objects tagged "Enemy", searched for at most about once per second; in
// between they count as alive. Without waves, or without spawn points, the spawner logs an error and
// creates nothing; a Rate of 0 or below logs an error and its batch waits for ever.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

enum class SpwanState : int32_t { Spwaning = 0, Waiting = 1, Counting = 2 };
ENGINE_ENUM_NAMES(SpwanState, Spwaning, Waiting, Counting)

class waveSpwner : public engine::ScriptBehaviour {
    ENGINE_CLASS(waveSpwner, engine::ScriptBehaviour)
public:
    struct wave {
        std::string Wave;  // the label while this wave is current
        std::vector<engine::Ref<engine::GameObject>> Enemies;  // each created once per batch
        int32_t Count = 0;  // batches
        float Rate = 0;     // batches per second [Limit: > 0]
    };

    engine::Ref<engine::Text> waveText;
    std::vector<wave> waves;
    int32_t _maxWave = 0;          // editor value; nothing reads it
    float _waveCountDown = 0;      // before the first wave
    float timeBetweenWaves = 5;    // the countdown's start value
    int32_t nextWave = 0;          // index of the current wave
    float serechCountDown = 0;     // until the next search for enemies
    std::vector<engine::Ref<engine::Transform>> SpwanPoints;
    SpwanState _state = SpwanState::Counting;
    int32_t NEXT = 0;              // editor value; nothing reads it
    ENGINE_FIELDS_OUT_OF_LINE()

    // Whether enemies are alive: the scene is searched only when the search countdown has run out.
    bool EnemyIsLive();
    // A cleared wave: counting again, on the next wave unless this was the last.
    void WaveCompleted();
    // Creates every template at its own random spawn point.
    void SpwanEnemy(const std::vector<engine::Ref<engine::GameObject>>& Enemy);

protected:
    void start() override;
    void update() override;

private:
    // The batch routine of one wave.
    engine::Routine SpwanWaves(wave _wave);
    bool usable() const;
};
