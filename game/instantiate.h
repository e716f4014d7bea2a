#pragma once
// Creates one copy of its template where it stands, without rotation, before its first frame.

#include "engine/runtime/script_behaviour.h"

class instantiate : public engine::ScriptBehaviour {
    ENGINE_CLASS(instantiate, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> item;
    ENGINE_FIELDS(item)

protected:
    void start() override;
};
