#pragma once
// Editor drawing only: a red solid sphere of radius 0.5 at each direct child (spawn points, say).
// Nothing in the game.

#include "engine/runtime/script_behaviour.h"

class sp : public engine::ScriptBehaviour {
    ENGINE_CLASS(sp, engine::ScriptBehaviour)
public:
    // What an editor view draws for it.
    void onDrawGizmos() const;
};
