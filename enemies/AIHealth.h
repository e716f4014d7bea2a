#pragma once
// The main zombie's hit points with a bar, the hit reaction, the alert of nearby zombies and death.
//
// TakeDamage alerts every zombie within 8 units among those that existed when this one started (and
// always this one), subtracts the damage and, unless a hit reaction runs, starts one: the "Get Hit"
// layer at full weight and the "Get Hit" integer at 1, 2 or 3 for 0.7 s. In the first frame with
// health at or below 0 the zombie dies: its bar goes, its character controller is switched off, it
// is marked dead, _ondeath is raised once, the "Die" layer goes to full weight, the "Die" trigger
// fires and the object is destroyed 4 s later.

#include <vector>

#include "engine/core/events.h"
#include "engine/runtime/script_behaviour.h"
#include "engine/ui/slider.h"
#include "enemies/ZombieManager.h"

class AIHealth : public engine::ScriptBehaviour {
    ENGINE_CLASS(AIHealth, engine::ScriptBehaviour)
public:
    float health = 100;
    float maxHelath = 200;  // the bar's maximum; not a cap of health
    engine::Ref<engine::Slider> healthSlider;
    bool isPlayed = false;  // the zombie sound player has voiced this death
    engine::Ref<ZombieManager> AIManager;  // on the same object, taken once before the first frame
    bool _getHit = false;   // a hit reaction runs
    bool gotHit = false;    // alerted; never cleared
    // Every main-zombie health in the scene when this one started, itself included.
    std::vector<engine::Ref<AIHealth>> Enemies;
    bool _helper = false;   // editor value; nothing reads it
    engine::EventList _ondeath;  // raised once at death
    ENGINE_FIELDS(health, maxHelath, healthSlider, isPlayed, AIManager, _getHit, gotHit, Enemies, _helper, _ondeath)

    void TakeDamage(float damage);
    // Subtracts without alert or hit reaction.
    void TakeDamage2(float damage);

protected:
    void start() override;
    void update() override;

private:
    engine::Routine GetHit();
};
