#pragma once
// A sound source. play() plays its clip from the start (restarting it); playOneShot() plays another
// clip over whatever plays. isPlaying() is true from the call until the longest of those sounds has
// run its clip's length in scaled time (so a paused game, at time scale 0, keeps it playing), or
// until stop(), or until the source is disabled or its object deactivated.
//
// A call without a clip, or on a disabled source or inactive object, plays nothing and logs a warning
// (once per source).

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Behaviour {
    ENGINE_CLASS(AudioSource, Behaviour)
public:
    Ref<AudioClip> clip;
    ENGINE_FIELDS(clip)

    void play();
    // `volumeScale` scales this sound only.
    void playOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.0f);
    void stop();
    bool isPlaying() const;

protected:
    void engineDisable() override;

private:
    void warnOnce(const std::string& problem);
    double clipEnd_ = 0;     // scaled time at which the clip ends
    double oneShotEnd_ = 0;  // ... the latest one-shot ends
    bool warned_ = false;
};

}  // namespace engine
