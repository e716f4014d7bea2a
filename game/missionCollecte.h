#pragma once
// The kill-all-and-collect mission: counts the deaths of the main zombies present when the level
// wakes and the collections of its items; once every zombie has died and MaxCollected items are
// collected it shows its loading panel. Time stands still behind the briefing until OnPress.

#include <cstdint>
#include <vector>

#include "engine/runtime/script_behaviour.h"
#include "enemies/AIHealth.h"
#include "game/item.h"

class missionCollecte : public engine::ScriptBehaviour {
    ENGINE_CLASS(missionCollecte, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> Mission;  // the briefing panel
    bool Completed = false;
    engine::Ref<engine::GameObject> Loading;  // the loading panel shown when the mission is won; may be null
    int32_t ZombieDead = 0;
    int32_t CollectedItem = 0;
    int32_t MaxCollected = 0;                 // collections needed
    std::vector<engine::Ref<AIHealth>> Zombies;  // the main zombies of the scene when the mission woke
    std::vector<engine::Ref<item>> items;        // the items of the scene when the mission woke
    ENGINE_FIELDS(Mission, Completed, Loading, ZombieDead, CollectedItem, MaxCollected, Zombies, items)

    // Death listener: counts one death.
    void isDead();
    // Collection listener: counts one collection.
    void Collected();
    // The briefing's button: hides the briefing and lets time run.
    void OnPress();
    ENGINE_METHODS(isDead, Collected, OnPress)

protected:
    void awake() override;
    void start() override;
    void update() override;
};
