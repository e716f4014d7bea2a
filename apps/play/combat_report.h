#pragma once
// The headless program's fight report: prints to the log who hit whom (the damage and the health
// left), each death, and the player's health whenever it changes for another reason (healing, the
// cap). It watches the player's melee weapons and unarmed hit boxes, the main zombies' attack hit
// boxes and the simple zombies' attack events, in the scene and spawned later; the game's scripts
// know nothing of it.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/runtime.h"

namespace engine {
class GameObject;
}
class PlayerHealth;

namespace play {

class CombatReport final : public engine::System {
public:
    CombatReport() : System(1000) {}

    void update() override;
    void sceneLoaded(int sceneHandle) override;

    // A weapon of `attacker` touched `victim`; reports the damage if its health dropped.
    void contact(const std::string& attacker, engine::GameObject& victim);

private:
    void watchNewWeapons();
    float& known(int id, float current);

    std::unordered_set<int> watched_;           // instance ids of the weapons carrying a probe
    std::unordered_map<int, float> health_;     // last reported health by health component id
    std::unordered_set<int> dead_;              // health components reported dead
    std::vector<engine::Ref<PlayerHealth>> players_;
};

// Creates the report for the current runtime; call before the first scene opens.
void installCombatReport();

}  // namespace play
