#pragma once
// Shows its object (hidden in the scene until then) 4 s of scaled time after the scene starts.

#include "engine/runtime/script_behaviour.h"

class corotine : public engine::ScriptBehaviour {
    ENGINE_CLASS(corotine, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> corotineObject;
    ENGINE_FIELDS(corotineObject)

protected:
    void start() override;

private:
    engine::Routine showLater();
};
