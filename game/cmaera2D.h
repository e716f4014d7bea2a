#pragma once
// A marker that scenes carry; it has no behaviour.

#include "engine/runtime/script_behaviour.h"

class cmaera2D : public engine::ScriptBehaviour {
    ENGINE_CLASS(cmaera2D, engine::ScriptBehaviour)
};
