#pragma once
// An interleaved vertex of VertexLayout01 (QMMeshAPILayout): position, normal and texture coordinate
// 0, 32-bit floats, one after another with nothing between them.

#include "engine/math/vector.h"

namespace Quillmarsh::Shared::Utility {

struct VertexStruct01 {
    engine::Vector3 vertex;
    engine::Vector3 normal;
    engine::Vector2 uv;
};

}  // namespace Quillmarsh::Shared::Utility
