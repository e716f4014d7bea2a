#pragma once
// Detaches its object from its parent before the first frame, keeping its place in the world.

#include "engine/runtime/script_behaviour.h"

class Unparent : public engine::ScriptBehaviour {
    ENGINE_CLASS(Unparent, engine::ScriptBehaviour)

protected:
    void start() override;
};
