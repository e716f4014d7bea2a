#pragma once
// The triangle list of one sub-mesh inside a SerializableMesh.

#include <cstdint>
#include <vector>

#include "engine/core/reflection.h"

namespace Quillmarsh::Shared::Tools {

struct SubMeshTriangles {
    // Three indexes per triangle, counted from the first vertex of the whole mesh.
    std::vector<int32_t> triangles;
};

ENGINE_RECORD_FIELDS(SubMeshTriangles, triangles)

}  // namespace Quillmarsh::Shared::Tools
