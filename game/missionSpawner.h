#pragma once
// The wave mission: a fixed list of waves of enemy templates, each template created at a randomly
// drawn spawn point (several may share one). The first wave comes before the first frame; each next
// wave in the first frame at least Timer seconds after the previous one started in which no active
// object tagged "Enemy" is left. After the last wave, once none is left, the loading panel is shown
// 3 s later (scaled time). The briefing shows when the mission wakes; time keeps running behind it.
//
// Without waves, or without spawn points, the mission logs an error and creates nothing; it then ends
// like a mission whose waves are cleared.

#include <cstdint>
#include <vector>

#include "engine/runtime/script_behaviour.h"

enum class WaveState : int32_t { Spawnning = 0, Waiting = 1 };
ENGINE_ENUM_NAMES(WaveState, Spawnning, Waiting)

// The enemies of one wave, each created once.
struct Waves {
    std::vector<engine::Ref<engine::GameObject>> Enemies;
};
ENGINE_RECORD_FIELDS(Waves, Enemies)

class missionSpawner : public engine::ScriptBehaviour {
    ENGINE_CLASS(missionSpawner, engine::ScriptBehaviour)
public:
    WaveState waveState = WaveState::Waiting;  // Spawnning in a frame that started a wave
    std::vector<engine::Ref<engine::GameObject>> SpawnsPoints;
    float Timer = 10;     // seconds after a wave starts before the next may
    float FixedTime = 0;  // the running wave timer, counted down from Timer (and on below 0)
    std::vector<Waves> waves;
    int32_t nextWave = 0;  // index of the current wave; past the last one once all have come
    int32_t i = 0;         // the spawn point drawn last
    engine::Ref<engine::GameObject> loadingbar;     // the loading panel shown at the end
    engine::Ref<engine::GameObject> MissionCanvas;  // the briefing
    ENGINE_FIELDS(waveState, SpawnsPoints, Timer, FixedTime, waves, nextWave, i, loadingbar, MissionCanvas)

    // The briefing's button: hides it and sets the time scale to 1.
    void onPress();
    ENGINE_METHODS(onPress)

    // Creates every template of the wave at a random spawn point.
    void instantiateEnemies(const Waves& wave);
    // Whether an active object tagged "Enemy" exists.
    static bool EnemyIsLive();

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    // The end: 3 s, then the loading panel.
    engine::Routine next();
    bool ending_ = false;
};
