/*
 * Models playback as two end times on the scaled clock instead of running any sound. play() and
 * playOneShot() set an end time and record the call, isPlaying() compares the later end with the
 * current time, and stop(), also reached through disabling, zeroes both.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {
// A sound whose end lies closer than this is over: the frame times that add up to a clip's length
// may fall a rounding error short of it.
constexpr double kEndTolerance = 1e-6;
}  // namespace

void AudioSource::warnOnce(const std::string& problem) {
    if (warned_) return;
    warned_ = true;
    Log::warning("AudioSource on '" + gameObject().name() + "': " + problem);
}

void AudioSource::play() {
    if (!clip) {
        warnOnce("play without a clip plays nothing");
        return;
    }
    if (!isActiveAndEnabled()) {
        warnOnce("a disabled or inactive source plays nothing");
        return;
    }
    clipEnd_ = Time::time() + clip->playLength();
    detail::recordAudioCall({.kind = AudioCall::Kind::Play, .object = gameObject().name(), .clip = clip->name()});
}

void AudioSource::playOneShot(const Ref<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        warnOnce("playOneShot without a clip plays nothing");
        return;
    }
    if (!isActiveAndEnabled()) {
        warnOnce("a disabled or inactive source plays nothing");
        return;
    }
    // Keeps the latest end: a 1 s clip started at 3 s leaves an earlier one-shot's end of 5 s in
    // place.
    oneShotEnd_ = std::max(oneShotEnd_, Time::time() + oneShot->playLength());
    detail::recordAudioCall({.kind = AudioCall::Kind::PlayOneShot,
                             .object = gameObject().name(),
                             .clip = oneShot->name(),
                             .volume = volumeScale});
}

void AudioSource::stop() {
    // Must be read before the ends are zeroed, or no Stop would be recorded.
    const bool wasPlaying = isPlaying();
    clipEnd_ = oneShotEnd_ = 0;
    if (wasPlaying) detail::recordAudioCall({.kind = AudioCall::Kind::Stop, .object = gameObject().name()});
}

bool AudioSource::isPlaying() const {
    if (!Runtime::exists()) return false;
    // With an end of 1.5 and a time of 1.4999999, the remaining 1e-7 counts as finished.
    return std::max(clipEnd_, oneShotEnd_) - Time::time() > kEndTolerance;
}

void AudioSource::engineDisable() { stop(); }

}  // namespace engine
