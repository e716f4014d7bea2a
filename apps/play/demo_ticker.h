#pragma once
// A demonstration script for the boot scene: logs the time once a second through a routine.

#include "engine/runtime/script_behaviour.h"

namespace play {

class DemoTicker : public engine::ScriptBehaviour {
    ENGINE_CLASS(DemoTicker, engine::ScriptBehaviour)
public:
    float interval = 1.0f;
    std::string message = "tick";
    ENGINE_FIELDS(interval, message)

protected:
    void start() override;

private:
    engine::Routine tick();
};

}  // namespace play
