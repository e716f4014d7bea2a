#pragma once
// An unarmed hit trigger of the unarmed controller: a collider tagged "Enemy" that enters it takes
// HitDamage through the simple zombie's health on that object; an "Enemy" without one is ignored.

#include "engine/runtime/script_behaviour.h"

class HitBox : public engine::ScriptBehaviour {
    ENGINE_CLASS(HitBox, engine::ScriptBehaviour)
public:
    float HitDamage = 20;
    ENGINE_FIELDS(HitDamage)

    void onTriggerEnter(engine::Collider& other) override;
};
