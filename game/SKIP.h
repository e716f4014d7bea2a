#pragma once
// The intro timer: shows the loading screen `Length` seconds (scaled time) after the intro starts, or
// at once when skipped; a later end of the wait shows it again, which changes nothing.

#include "engine/runtime/script_behaviour.h"

class SKIP : public engine::ScriptBehaviour {
    ENGINE_CLASS(SKIP, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> loadingScreen;  // shown at the end of the intro
    float Length = 0;                               // intro length, seconds
    ENGINE_FIELDS(loadingScreen, Length)

    void Skip();
    ENGINE_METHODS(Skip)

protected:
    void start() override;

private:
    engine::Routine ShowAfterIntro();
};
