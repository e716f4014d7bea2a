#pragma once
// The distance-triggered spawner: about once per second it measures the distance to the player (the
// armed controller's object); the first time that is at most DistanceOtPlayer it creates each of its
// templates beside itself, 0, 1 or 2 units along x, and gives each new zombie _Health. It never acts
// again after that. A template without main-zombie health is created all the same.

#include <vector>

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Transform;
}

class InstantiateEnemy : public engine::ScriptBehaviour {
    ENGINE_CLASS(InstantiateEnemy, engine::ScriptBehaviour)
public:
    float DistanceOtPlayer = 50;  // in units
    std::vector<engine::Ref<engine::GameObject>> Enemy;
    engine::Ref<engine::Transform> Player;  // found once before the first frame
    float Timer = 0;       // since the last distance test
    bool Finshed = false;  // the spawner has fired
    float _Health = 100;   // of each created zombie
    ENGINE_FIELDS_OUT_OF_LINE()

protected:
    void start() override;
    void update() override;
};
