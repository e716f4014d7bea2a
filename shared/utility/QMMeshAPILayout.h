#pragma once
// The vertex-buffer layouts of the three interleaved vertex records, all on stream 0.

#include <array>

#include "engine/mesh/mesh.h"

namespace Quillmarsh::Shared::Utility {

class QMMeshAPILayout {
public:
    QMMeshAPILayout() = delete;

    using Attribute = engine::VertexAttribute;
    using Format = engine::VertexAttributeFormat;

    // VertexStruct01: position, normal, texture coordinate 0.
    static constexpr std::array<engine::VertexAttributeDescriptor, 3> VertexLayout01 = {{
        {Attribute::Position, Format::Float32, 3, 0},
        {Attribute::Normal, Format::Float32, 3, 0},
        {Attribute::TexCoord0, Format::Float32, 2, 0},
    }};
    // VertexStruct02: position, normal, colour (four normalised bytes), texture coordinate 0.
    static constexpr std::array<engine::VertexAttributeDescriptor, 4> VertexLayout02 = {{
        {Attribute::Position, Format::Float32, 3, 0},
        {Attribute::Normal, Format::Float32, 3, 0},
        {Attribute::Color, Format::UNorm8, 4, 0},
        {Attribute::TexCoord0, Format::Float32, 2, 0},
    }};
    // VertexStruct03: position, normal, texture coordinates 0 and 2.
    static constexpr std::array<engine::VertexAttributeDescriptor, 4> VertexLayout03 = {{
        {Attribute::Position, Format::Float32, 3, 0},
        {Attribute::Normal, Format::Float32, 3, 0},
        {Attribute::TexCoord0, Format::Float32, 2, 0},
        {Attribute::TexCoord2, Format::Float32, 2, 0},
    }};
};

}  // namespace Quillmarsh::Shared::Utility
