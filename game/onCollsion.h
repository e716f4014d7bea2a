#pragma once
// On the bomb blast's particle system: every object its particles hit takes the blast. The player
// loses 10 health per report; an enemy is torn apart through its dismemberment pieces (a radial force
// of 50; the character explodes on the first piece, the others find it exploded) and then takes 200
// damage on each health component of its own object. Every report repeats this.

#include "engine/runtime/script_behaviour.h"

class onCollsion : public engine::ScriptBehaviour {
    ENGINE_CLASS(onCollsion, engine::ScriptBehaviour)
public:
    void onParticleCollision(engine::GameObject& other) override;
};
