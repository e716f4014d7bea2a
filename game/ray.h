#pragma once
// Editor drawing only: a one-unit debug ray along its object's forward axis. Nothing in the game.

#include "engine/runtime/script_behaviour.h"

class ray : public engine::ScriptBehaviour {
    ENGINE_CLASS(ray, engine::ScriptBehaviour)
public:
    // What an editor view draws for it.
    void onDrawGizmos() const;
};
