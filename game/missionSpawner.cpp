/*
 * Creates the first wave in start and each later one in update, once the timer has run out and the
 * tag search finds no enemy. nextWave is both index and progress mark: it reaches waves.size()
 * when the last wave is cleared, and that opens the ending, a routine started once.
 */
#include "game/missionSpawner.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"

using namespace engine;

namespace {
constexpr float kEndSeconds = 3.0f;
}

void missionSpawner::awake() {
    if (MissionCanvas) MissionCanvas->setActive(true);
}

void missionSpawner::start() {
    if (waves.empty()) Log::error("The wave mission '" + gameObject().name() + "' has no waves");
    if (nextWave >= 0 && nextWave < static_cast<int32_t>(waves.size()))
        instantiateEnemies(waves[static_cast<size_t>(nextWave)]);
    FixedTime = Timer;
}

void missionSpawner::update() {
    FixedTime -= Time::deltaTime();
    // Both conditions must hold, so a wave cleared early still waits for the timer, and FixedTime
    // goes on falling below 0 while enemies remain.
    if (FixedTime <= 0 && !EnemyIsLive()) {
        waveState = WaveState::Spawnning;
        ++nextWave;
        FixedTime = Timer;
        if (nextWave >= 0 && nextWave < static_cast<int32_t>(waves.size())) {
            instantiateEnemies(waves[static_cast<size_t>(nextWave)]);
            return;
        }
    } else {
        waveState = WaveState::Waiting;
    }
    // With three waves nextWave goes 0, 1, 2 and then 3, which passes this test. With no waves 0
    // >= 0 holds from the first frame, without waiting for the timer. ending_ keeps later frames
    // from starting the routine again.
    if (nextWave >= static_cast<int32_t>(waves.size()) && !ending_ && !EnemyIsLive()) {
        ending_ = true;
        startRoutine(next());
    }
}

void missionSpawner::instantiateEnemies(const Waves& wave) {
    if (SpawnsPoints.empty()) {
        Log::error("The wave mission '" + gameObject().name() + "' has no spawn points; the wave is not created");
        return;
    }
    for (const Ref<GameObject>& enemy : wave.Enemies) {
        // The size is passed as an exclusive upper bound, because the result is used directly as
        // an index.
        i = Random::range(0, static_cast<int>(SpawnsPoints.size()));
        instantiate(enemy, SpawnsPoints[static_cast<size_t>(i)]->transform().position(), Quaternion::identity());
    }
}

bool missionSpawner::EnemyIsLive() { return static_cast<bool>(GameObject::findWithTag("Enemy")); }

Routine missionSpawner::next() {
    co_await Wait::seconds(kEndSeconds);
    if (loadingbar) loadingbar->setActive(true);
}

void missionSpawner::onPress() {
    if (MissionCanvas) MissionCanvas->setActive(false);
    Time::setTimeScale(1);
}
