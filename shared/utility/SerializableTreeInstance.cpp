/*
 * Copies a tree between the terrain's record and the stored one, field by field in both
 * directions.
 */
#include "shared/utility/SerializableTreeInstance.h"

namespace Quillmarsh::Shared::Tools {

// A field added to the stored record has to be copied here and in ToTreeInstance, and listed in
// ENGINE_RECORD_FIELDS, to survive a save and restore.
SerializableTreeInstance::SerializableTreeInstance(const engine::TreeInstance& treeInstance)
    : prototypeIndex(treeInstance.prototypeIndex),
      position(treeInstance.position),
      widthScale(treeInstance.widthScale),
      heightScale(treeInstance.heightScale),
      rotation(treeInstance.rotation),
      color(treeInstance.color),
      lightmapColor(treeInstance.lightmapColor) {}

engine::TreeInstance SerializableTreeInstance::ToTreeInstance() const {
    engine::TreeInstance t;
    t.prototypeIndex = prototypeIndex;
    t.position = position;
    t.widthScale = widthScale;
    t.heightScale = heightScale;
    t.rotation = rotation;
    t.color = color;
    t.lightmapColor = lightmapColor;
    // The stored record has no such value, so it is set explicitly.
    t.temporaryDistance = 0;
    return t;
}

}  // namespace Quillmarsh::Shared::Tools
