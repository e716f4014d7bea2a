/*
 * Runs a loop of three states from update. Counting lets the countdown run out and starts the
 * batch routine, Spwaning lasts until that routine has finished its batches, and Waiting polls for
 * enemies until WaveCompleted goes back to Counting. The routine and update work together only
 * through _state.
 */
#include "game/waveSpwner.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/text.h"

using namespace engine;

ENGINE_RECORD_FIELDS(waveSpwner::wave, Wave, Enemies, Count, Rate)

ENGINE_DEFINE_FIELDS(waveSpwner, waveText, waves, _maxWave, _waveCountDown, timeBetweenWaves, nextWave, serechCountDown,
                     SpwanPoints, _state, NEXT)

namespace {
constexpr float kSearchSeconds = 1.0f;
}

bool waveSpwner::usable() const { return nextWave >= 0 && nextWave < static_cast<int32_t>(waves.size()); }

void waveSpwner::start() {
    _waveCountDown = timeBetweenWaves;
    if (waves.empty()) Log::error("The wave spawner '" + gameObject().name() + "' has no waves");
    if (SpwanPoints.empty()) Log::error("The wave spawner '" + gameObject().name() + "' has no spawn points");
}

void waveSpwner::update() {
    if (!usable()) return;
    if (waveText) waveText->text = waves[static_cast<size_t>(nextWave)].Wave;
    if (_state == SpwanState::Waiting) {
        if (EnemyIsLive()) return;
        WaveCompleted();
    }
    // Only start sets the countdown, so after the first wave it stays at or below 0 and a cleared
    // wave leads to the next in the same frame. The state test keeps a second routine from
    // starting while batches are still coming.
    if (_waveCountDown > 0) _waveCountDown -= Time::deltaTime();
    else if (_state != SpwanState::Spwaning) startRoutine(SpwanWaves(waves[static_cast<size_t>(nextWave)]));
}

bool waveSpwner::EnemyIsLive() {
    serechCountDown -= Time::deltaTime();
    // Answering true without a search only delays the end of a wave, by about a second at most.
    if (serechCountDown > 0) return true;
    serechCountDown = kSearchSeconds;
    return static_cast<bool>(GameObject::findWithTag("Enemy"));
}

void waveSpwner::WaveCompleted() {
    _state = SpwanState::Counting;
    // With three waves the index goes 0, 1, 2 and then stays at 2, which repeats the last wave.
    if (nextWave + 1 < static_cast<int32_t>(waves.size())) ++nextWave;
}

void waveSpwner::SpwanEnemy(const std::vector<Ref<GameObject>>& Enemy) {
    if (SpwanPoints.empty()) return;  // reported when the spawner started
    for (const Ref<GameObject>& enemy : Enemy) {
        const size_t point = static_cast<size_t>(Random::range(0, static_cast<int>(SpwanPoints.size())));
        instantiate(enemy, SpwanPoints[point]->position(), Quaternion::identity());
    }
}

// The wave is taken by value, so the routine keeps its own copy across the waits.
Routine waveSpwner::SpwanWaves(wave _wave) {
    _state = SpwanState::Spwaning;
    float pause = std::numeric_limits<float>::infinity();
    if (_wave.Rate > 0) pause = 1.0f / _wave.Rate;
    else Log::error("The wave '" + _wave.Wave + "' of '" + gameObject().name() +
                    "' has no rate above 0; its batches wait for ever");
    for (int32_t batch = 0; batch < _wave.Count; ++batch) {
        SpwanEnemy(_wave.Enemies);
        // The pause follows the last batch too: with Count 3 and Rate 2 the batches come at 0, 0.5
        // and 1 s, and Waiting begins at 1.5 s.
        co_await Wait::seconds(pause);
    }
    _state = SpwanState::Waiting;
}
