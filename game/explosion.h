#pragma once
// The bomb: at its first trigger contact with a collider tagged "Ground" or "Enemy" it leaves a blast
// where it is (removed 2 s later) and removes itself. It detonates once, however many such contacts
// arrive before it is gone; contacts with other tags let it fly on.

#include "engine/runtime/script_behaviour.h"

class explosion : public engine::ScriptBehaviour {
    ENGINE_CLASS(explosion, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> Explo;  // the blast template
    ENGINE_FIELDS(Explo)

    void onTriggerEnter(engine::Collider& other) override;

private:
    bool detonated_ = false;
};
