#pragma once
// A placed tree of a terrain snapshot: the terrain's tree record without its scratch value.

#include <cstdint>

#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/terrain/terrain_data.h"

namespace Quillmarsh::Shared::Tools {

struct SerializableTreeInstance {
    int32_t prototypeIndex = 0;
    // Normalised to the terrain, as the terrain stores it.
    engine::Vector3 position;
    float widthScale = 0;
    float heightScale = 0;
    float rotation = 0;
    engine::Color32 color;
    engine::Color32 lightmapColor;

    SerializableTreeInstance() = default;
    explicit SerializableTreeInstance(const engine::TreeInstance& treeInstance);
    // The terrain's record, its temporary distance 0.
    engine::TreeInstance ToTreeInstance() const;
};

ENGINE_RECORD_FIELDS(SerializableTreeInstance, prototypeIndex, position, widthScale, heightScale, rotation, color,
                     lightmapColor)

}  // namespace Quillmarsh::Shared::Tools
