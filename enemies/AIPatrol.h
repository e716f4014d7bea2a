#pragma once
// Walks the main zombie along its waypoint set while its state is Patrol: toward waypoint i, and on
// to the next one (in order, after the last the first; or one drawn at random) once within 1 unit.
// Speed 1 walks, 2 runs; other values do not move.

#include <cstdint>

#include "engine/core/transform.h"
#include "engine/runtime/script_behaviour.h"
#include "enemies/ZombieManager.h"

class AIPatrol : public engine::ScriptBehaviour {
    ENGINE_CLASS(AIPatrol, engine::ScriptBehaviour)
public:
    engine::Ref<ZombieManager> AIManager;  // on the same object, taken when the component wakes
    int32_t Speed = 1;       // 1 walks, 2 runs
    int32_t _walkSpeed = 2;  // "Walk Speed" while walking
    int32_t runSpeed = 3;    // "Run Speed" while running
    engine::Ref<engine::Transform> WayPoint;  // the waypoint walked to
    int32_t i = 0;           // its index in the set; one outside the set counts as 0
    bool randomPetrol = false;  // false: in order; true: at random (the same one may come again)
    ENGINE_FIELDS(AIManager, Speed, _walkSpeed, runSpeed, WayPoint, i, randomPetrol)

protected:
    void awake() override;
    void start() override;
    void update() override;
};
