#pragma once
// A sound: a name and a length. Nothing is decoded or played headless; sources use the length to
// tell how long the sound plays. As an asset file: { "type": "AudioClip", "fields": { "length": 1.5 } }
// (the name defaults to the file's name).

#include <string>

#include "engine/core/data_asset.h"

namespace engine {

class AudioClip : public DataAsset {
    ENGINE_CLASS(AudioClip, DataAsset)
public:
    float length = 0;  // seconds; a negative or non-finite length plays as 0
    ENGINE_FIELDS(length)

    float playLength() const;
    // A new clip asset.
    static AudioClip& create(std::string name, float lengthSeconds);
};

}  // namespace engine
