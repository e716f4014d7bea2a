#pragma once
// The pause screen: the touch button "Pause" shows it, stops time and silences sound (the scene's
// audio listener is switched off) until Rusume. While the screen is shown "Pause" does nothing.

#include "engine/audio/audio_listener.h"
#include "engine/runtime/script_behaviour.h"

class pausemenu : public engine::ScriptBehaviour {
    ENGINE_CLASS(pausemenu, engine::ScriptBehaviour)
public:
    engine::Ref<engine::GameObject> pauseScreen;         // the pause screen
    engine::Ref<engine::AudioListener> audioListener;    // the scene's first listener, found at start
    ENGINE_FIELDS(pauseScreen, audioListener)

    // Hides the screen, gives back the time scale that was in force when the game paused (so a
    // mission briefing or an open inventory that had stopped time keeps it stopped) and turns the
    // listener back on.
    void Rusume();
    ENGINE_METHODS(Rusume)

protected:
    void start() override;
    void update() override;

private:
    float timeScaleBeforePause_ = 1;
};
