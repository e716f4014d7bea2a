/*
 * Creates clips inside the asset store and keeps their raw length; playLength() sanitises it on
 * each read, so later edits are covered.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/core/assets.h"

namespace engine {

float AudioClip::playLength() const { return std::isfinite(length) && length > 0.0f ? length : 0.0f; }

AudioClip& AudioClip::create(std::string name, float lengthSeconds) {
    AudioClip& c = AssetStore::create<AudioClip>();
    c.setName(std::move(name));
    c.length = lengthSeconds;
    return c;
}

}  // namespace engine
