#pragma once
// Pursues the player on the navigation mesh while the main zombie's state is presuit and no attack
// step runs: the destination follows the player every frame. speed 1 walks, 2 runs.

#include <cstdint>

#include "engine/runtime/script_behaviour.h"
#include "enemies/ZombieManager.h"

class ZombiePresuit : public engine::ScriptBehaviour {
    ENGINE_CLASS(ZombiePresuit, engine::ScriptBehaviour)
public:
    int32_t speed = 2;       // 1 walks, 2 runs
    int32_t _walkSpeed = 1;  // "Walk Speed" while walking
    int32_t _runSpeed = 1;   // "Run Speed" while running
    engine::Ref<ZombieManager> zombieManager;  // on the same object, taken once before the first frame
    ENGINE_FIELDS(speed, _walkSpeed, _runSpeed, zombieManager)

protected:
    void start() override;
    void update() override;
};
