#pragma once
// A marker that scenes carry; it has no behaviour.

#include "engine/runtime/script_behaviour.h"

class matchPosition : public engine::ScriptBehaviour {
    ENGINE_CLASS(matchPosition, engine::ScriptBehaviour)
};
