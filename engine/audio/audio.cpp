/*
 * Keeps the global volume and a bounded record of audio calls in one system of the current
 * runtime. Sources, listeners and setVolume() hand partly filled entries to recordAudioCall(),
 * which stamps frame, time and audibility. Audibility is worked out afresh on each query from the
 * volume and the active listeners.
 */
#include "engine/audio/audio.h"

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {
class AudioSystem : public System {
public:
    std::deque<AudioCall> calls;
    float volume = 1;
};
AudioSystem& sys() { return Runtime::current().system<AudioSystem>(); }
}  // namespace

namespace Audio {
const std::deque<AudioCall>& calls() { return sys().calls; }
void clearCalls() { sys().calls.clear(); }
bool audible() {
    if (sys().volume <= 0.0f) return false;
    for (const Ref<AudioListener>& l : findObjectsOfType<AudioListener>())
        if (l->isActiveAndEnabled()) return true;
    return false;
}
float volume() { return sys().volume; }
void setVolume(float v) {
    // Stored before recording, so the entry's audible flag already reflects the new volume; NaN
    // counts as silence.
    sys().volume = std::isnan(v) ? 0.0f : mathf::clamp01(v);
    detail::recordAudioCall({.kind = AudioCall::Kind::Volume, .volume = sys().volume});
}
}  // namespace Audio

namespace detail {
void recordAudioCall(AudioCall call) {
    if (!Runtime::exists()) return;
    call.frame = Time::frameCount();
    call.time = Time::time();
    call.audible = Audio::audible();
    std::deque<AudioCall>& calls = sys().calls;
    if (calls.size() == Audio::kRecordedCalls) calls.pop_front();
    calls.push_back(std::move(call));
}
}  // namespace detail

}  // namespace engine
