#pragma once
// The kill-all mission's finish zone, on an object with a trigger collider: while the player stands in
// it, it shows the level's loading panel once the mission is completed; before that it plays its
// not-yet sound, at most once per level.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/script_behaviour.h"
#include "game/mission1.h"

class finishingTrigger : public engine::ScriptBehaviour {
    ENGINE_CLASS(finishingTrigger, engine::ScriptBehaviour)
public:
    engine::Ref<mission1> mission;            // the scene's kill-all mission, found before the first frame
    engine::Ref<engine::AudioSource> Aduio;   // the audio source on this object, if any
    engine::Ref<engine::AudioClip> Sound;     // the not-yet sound; may be null
    engine::Ref<engine::GameObject> loadingBar;  // the loading panel to show
    bool isPlayed = false;                    // the not-yet sound has been played
    ENGINE_FIELDS(mission, Aduio, Sound, loadingBar, isPlayed)

    // A zone without a kill-all mission in its scene, or without a loading panel, does nothing (and
    // says so once, before the first frame).
    void onTriggerStay(engine::Collider& other) override;

protected:
    void start() override;
};
