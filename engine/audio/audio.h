#pragma once
// Audio, headless: no sound is output, and the calls that would make or silence sound are recorded
// so that tests can read what was played, when, and whether anyone would have heard it. The record
// keeps the most recent calls only, so that a long run stays flat.
//
// Sound is heard when an enabled audio listener is active in a running scene and the global volume
// is above 0. The pause screen of a game silences sound by disabling its listener (or by setting the
// volume to 0); playing sounds keep their time meanwhile.

#include <cstddef>
#include <deque>
#include <string>

namespace engine {

struct AudioCall {
    enum class Kind { Play, PlayOneShot, Stop, ListenerEnabled, ListenerDisabled, Volume };
    Kind kind = Kind::Play;
    std::string object = {};  // the source's or listener's object; empty for Volume
    std::string clip = {};    // Play, PlayOneShot
    float volume = 1;    // PlayOneShot: its volume scale; Volume: the new global volume
    int frame = 0;       // Time::frameCount() at the call
    double time = 0;     // Time::time() at the call
    bool audible = false;  // whether sound was heard at the moment of the call
};

namespace Audio {
inline constexpr size_t kRecordedCalls = 256;
// The last kRecordedCalls calls since the run started (or since clearCalls), in order.
const std::deque<AudioCall>& calls();
void clearCalls();
// An enabled listener is active and the volume is above 0.
bool audible();
// The global volume in [0, 1] (values outside are clamped); 1 at start.
float volume();
void setVolume(float volume);
}  // namespace Audio

namespace detail {
void recordAudioCall(AudioCall call);
}

}  // namespace engine
