#pragma once
// The stored cut data of one selected bone: its cut positions from the parent joint outwards and one
// chunk per cut position (chunk k begins at cut k).

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "dismemberment/ChunkClass.h"
#include "dismemberment/CutIndexClass.h"

namespace Quillmarsh::Rendvane {

struct BonesStorageClass {
    // The bone object's name, unique within a character.
    std::string boneName;
    // At least one; element k has cutIndex k.
    std::vector<CutIndexClass> cutIndexClasses;
    std::vector<ChunkClass> chunkClasses;
};

ENGINE_RECORD_FIELDS(BonesStorageClass, boneName, cutIndexClasses, chunkClasses)

}  // namespace Quillmarsh::Rendvane
