#pragma once
// Scene operations for buttons: load a scene by build index, restart the current scene, quit. The two
// loads set the time scale back to 1 first, so the next scene does not start frozen.

#include "engine/runtime/script_behaviour.h"

class back : public engine::ScriptBehaviour {
    ENGINE_CLASS(back, engine::ScriptBehaviour)
public:
    // Time scale 1, then the scene of build index `Scene` replaces the open scenes at the end of the frame.
    void loadScene(int Scene);
    // Time scale 1, then the active scene loads again by its build index.
    void Repet();
    // Quits the application after this frame.
    void Exit();
    ENGINE_METHODS(loadScene, Repet, Exit)
};
