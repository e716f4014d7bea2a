#pragma once
// Sets the application's target frame rate to 60 frames per second when its scene starts.

#include "engine/runtime/script_behaviour.h"

class optmize : public engine::ScriptBehaviour {
    ENGINE_CLASS(optmize, engine::ScriptBehaviour)

protected:
    void start() override;
};
