#pragma once
// One entry of a part root's chunk table: a run-time chunk record and the object that shows it (the
// chunk object of a mesh part, or the ragdoll copy of a ragdoll part).

#include <memory>

#include "engine/core/game_object.h"
#include "dismemberment/ChunkClass.h"

namespace Quillmarsh::Rendvane {

struct MultiCutChildClass {
    engine::Ref<engine::GameObject> childObject;
    std::shared_ptr<ChunkClass> chunkClass;
};

}  // namespace Quillmarsh::Rendvane
