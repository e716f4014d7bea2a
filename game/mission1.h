#pragma once
// The kill-all mission: counts the deaths of the main zombies present when the level wakes; once all
// of them have died it is Completed, and the finish zone then shows the level's loading panel. Time
// stands still behind the briefing panel until its button calls OnPress.

#include <cstdint>
#include <vector>

#include "engine/runtime/script_behaviour.h"
#include "enemies/AIHealth.h"

class mission1 : public engine::ScriptBehaviour {
    ENGINE_CLASS(mission1, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> Mission;  // the briefing panel, shown when the level starts
    bool Completed = false;                   // every listed zombie has died; never undone
    int32_t ZombieDead = 0;                   // deaths counted so far
    std::vector<engine::Ref<AIHealth>> Zombies;  // the main zombies of the scene when the mission woke
    ENGINE_FIELDS(Mission, Completed, ZombieDead, Zombies)

    // Death listener: counts one death.
    void isDead();
    // The briefing's button: hides the briefing and lets time run.
    void OnPress();
    ENGINE_METHODS(isDead, OnPress)

protected:
    void awake() override;
    void start() override;
    // Logs "Finished" and sets Completed in every frame from the one in which the count is reached.
    void update() override;
};
