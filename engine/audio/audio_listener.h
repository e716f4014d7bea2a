#pragma once
// The listener: the ears of the scene, usually on the main camera. Its enable switch decides whether
// sound is heard (see audio.h); findObjectOfType<AudioListener>() gives a scene's first listener.

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Behaviour {
    ENGINE_CLASS(AudioListener, Behaviour)

protected:
    void engineEnable() override;
    void engineDisable() override;
};

}  // namespace engine
