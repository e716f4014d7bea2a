#pragma once
// Small scripts for the game-flow test scenes.

#include "engine/runtime/script_behaviour.h"

namespace game_test {

// Counts the wakes of every WakeCounter of the run: one per load of a scene that carries it.
class WakeCounter : public engine::ScriptBehaviour {
    ENGINE_CLASS(WakeCounter, engine::ScriptBehaviour)
public:
    inline static int wakes = 0;

protected:
    void awake() override { ++wakes; }
};

}  // namespace game_test
