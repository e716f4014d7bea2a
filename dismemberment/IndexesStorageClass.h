#pragma once
// The meshes of ragdoll parts cut at one bone: one slot per cut index, made at the first ragdoll cut
// there and rebuilt in place afterwards.

#include <vector>

#include "engine/core/reflection.h"
#include "engine/mesh/mesh.h"

namespace Quillmarsh::Rendvane {

struct IndexesStorageClass {
    std::vector<engine::Ref<engine::Mesh>> cutMeshes;
};

ENGINE_RECORD_FIELDS(IndexesStorageClass, cutMeshes)

}  // namespace Quillmarsh::Rendvane
