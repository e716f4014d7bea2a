#pragma once
// An interleaved vertex of VertexLayout02 (QMMeshAPILayout): position and normal (32-bit floats), a
// colour of four bytes read as normalised values, and texture coordinate 0 (32-bit floats), one after
// another with nothing between them.

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Quillmarsh::Shared::Utility {

struct VertexStruct02 {
    engine::Vector3 vertex;
    engine::Vector3 normal;
    engine::Color32 color;
    engine::Vector2 uv;
};

}  // namespace Quillmarsh::Shared::Utility
