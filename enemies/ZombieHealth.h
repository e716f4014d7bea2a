#pragma once
// The simple zombie's hit points, its hit reaction and its death.
//
// Each hit starts its own reaction: _getHit and the animator bool "Hit" are set, and one frame later
// the reaction waits for the clip length of layer 0's next state; the first reaction to end clears
// both. In the first frame with _health at or below 0 the zombie dies: the trigger "Die" fires once,
// isDead is set and the object goes DestroyTime seconds later. Damage after death only lowers _health.

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Animator;
}

class ZombieHealth : public engine::ScriptBehaviour {
    ENGINE_CLASS(ZombieHealth, engine::ScriptBehaviour)
public:
    float _health = 100;
    engine::Ref<engine::Animator> animator;  // on the same object, taken once before the first frame
    bool _getHit = false;                    // a hit reaction runs
    bool isDead = false;
    float DestroyTime = 2;                   // seconds from death to the removal of the object
    ENGINE_FIELDS_OUT_OF_LINE()

    // Subtracts `damage` and, unless the zombie was already dead, starts a hit reaction.
    void TakeDamage(float damage);

protected:
    void start() override;
    void update() override;

private:
    engine::Routine GetHit();
};
