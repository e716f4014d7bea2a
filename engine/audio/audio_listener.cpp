/*
 * Reports each switch of a listener, under its object's name, to the audio record, which adds the
 * time and audibility itself.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"

namespace engine {

void AudioListener::engineEnable() {
    detail::recordAudioCall({.kind = AudioCall::Kind::ListenerEnabled, .object = gameObject().name()});
}

void AudioListener::engineDisable() {
    detail::recordAudioCall({.kind = AudioCall::Kind::ListenerDisabled, .object = gameObject().name()});
}

}  // namespace engine
