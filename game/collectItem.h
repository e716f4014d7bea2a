#pragma once
// A health or ammunition pickup, on an object with a trigger collider, taken when an object tagged
// "Player" enters it: a health pickup adds 50 to that object's PlayerHealth (which caps it again in
// its next frame); an ammunition pickup refills the guns listed by its inventoryPlayer, when it lists
// one and the pickup is for guns or rifles. Either way the pickup is then removed, and it takes effect
// only once, however many contacts it gets before it is gone. A player without the component the
// pickup needs leaves it where it is.

#include "engine/runtime/script_behaviour.h"

class collectItem : public engine::ScriptBehaviour {
    ENGINE_CLASS(collectItem, engine::ScriptBehaviour)
public:
    bool isHealth = false;
    bool isAmmo = false;
    bool isGun = false;    // an ammunition pickup for guns of type Gun
    bool isRifle = false;  // ... for guns of type Rifle
    ENGINE_FIELDS(isHealth, isAmmo, isGun, isRifle)

    void onTriggerEnter(engine::Collider& other) override;

private:
    bool taken_ = false;
};
