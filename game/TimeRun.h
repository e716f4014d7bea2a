#pragma once
// Sets the global time scale back to 1 when its scene starts, so a scene reached from a paused or
// briefed level starts with time running.

#include "engine/runtime/script_behaviour.h"

class TimeRun : public engine::ScriptBehaviour {
    ENGINE_CLASS(TimeRun, engine::ScriptBehaviour)

protected:
    void start() override;
};
