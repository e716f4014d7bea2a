#pragma once
// The headless program's fight report: prints to the log who hit whom (the damage and the health
// left), each death, and the player's health whenever it changes for another reason (healing, the
// cap). It watches the player's melee weapons and unarmed hit boxes, the main zombies' attack hit
// boxes and the simple zombies' attack events, in the scene and spawned later, the player's shots (a
// hit, a kill or a miss), the waves of the wave spawners as they start and as their last zombie
// dies, the bombs thrown, what their blasts hit, and each dismemberable character cut, blown into
// chunks, turned into a ragdoll and made whole again; the game's scripts know nothing of it.

#include <cstdint>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/runtime.h"

namespace engine {
class Component;
class GameObject;
}
class PlayerHealth;
class ShootingWeapon;
class missionSpawner;
class waveSpwner;
namespace Quillmarsh::Rendvane {
class Rendvane;
}

namespace play {

class CombatReport final : public engine::System {
public:
    CombatReport() : System(1000) {}

    // Probes go on before the frame's scripts and particles run, so a blast set off during the fixed
    // step is heard from its first particle.
    void input() override { watchNewWeapons(); }
    void update() override;
    void sceneLoaded(int sceneHandle) override;

    // A weapon of `attacker` touched `victim`; reports the damage if its health dropped.
    void contact(const std::string& attacker, engine::GameObject& victim);
    // The shot animation event of the player object `shooter` has run; `ammoBefore` is what the gun
    // held before it.
    void shot(const engine::GameObject& shooter, const ShootingWeapon& gun, int ammoBefore);

private:
    // What the report knows of one health component; dropped once the component is gone.
    struct Known {
        engine::Ref<engine::Component> health;
        float last = 0;     // last reported health
        bool dead = false;  // reported dead
    };
    void watchNewWeapons();
    Known& known(engine::Component& health, float current);
    // Records the health seen now and reports a death once.
    void seen(engine::Component& health, float now, bool dead);
    void reportWaves(int livingZombies);
    void reportBombs();

    // A wave spawner of the open scenes and its wave as last reported.
    struct WaveWatch {
        engine::Ref<missionSpawner> mission = {};
        engine::Ref<waveSpwner> endless = {};
        int wave = -1;
        bool running = false;
        std::string label = {};
    };

    std::unordered_map<int, Known> known_;  // by health component id
    uint64_t componentsWatched_ = UINT64_MAX;  // components indexed when the weapons were last scanned
    std::vector<engine::Ref<PlayerHealth>> players_;
    std::vector<WaveWatch> waves_;  // found as each scene loads
    std::unordered_map<int, int> bombsLeft_;   // by bomb thrower id: the count last seen
    // What the report last saw of a dismemberable character; dropped once the character is gone.
    struct CharacterWatch {
        engine::Ref<Quillmarsh::Rendvane::Rendvane> character;
        bool exploded = false;
        bool ragdoll = false;
        size_t cuts = 0;
    };
    std::unordered_map<int, CharacterWatch> characters_;  // by dismemberment component id
};

// Creates the report for the current runtime; call before the first scene opens.
void installCombatReport();

}  // namespace play
