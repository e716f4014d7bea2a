#pragma once
// Loads a scene by build index at once, without a panel.

#include "engine/runtime/script_behaviour.h"

class LoadLevel : public engine::ScriptBehaviour {
    ENGINE_CLASS(LoadLevel, engine::ScriptBehaviour)
public:
    // Replaces the open scenes with the scene of build index `_index` at the end of the frame. The
    // global time scale is left as it is.
    void LoadLevelNumber(int _index);
    ENGINE_METHODS(LoadLevelNumber)
};
