#pragma once
// An interleaved vertex of VertexLayout03 (QMMeshAPILayout): position, normal, texture coordinate 0
// and texture coordinate 2 (the third channel), 32-bit floats, one after another with nothing
// between them.

#include "engine/math/vector.h"

namespace Quillmarsh::Shared::Utility {

struct VertexStruct03 {
    engine::Vector3 vertex;
    engine::Vector3 normal;
    engine::Vector2 uv;
    engine::Vector2 uv3;
};

}  // namespace Quillmarsh::Shared::Utility
