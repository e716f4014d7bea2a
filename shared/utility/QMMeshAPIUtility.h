#pragma once
// Filling meshes through the explicit vertex- and index-buffer interface: interleaved vertex records
// of the layouts in QMMeshAPILayout and 32-bit index lists, and sub-mesh descriptions.
//
// Each SetBufferData form sets the vertex count and layout, uploads every record to stream 0, then
// sets the index count with the 32-bit format and uploads every index. The mesh should be empty or
// hold no indexes beyond the new vertex count (the mesh refuses, with an error, what does not fit).

#include <cstdint>
#include <span>

#include "engine/jobs/native_array.h"
#include "engine/mesh/mesh.h"
#include "shared/utility/VertexStruct01.h"
#include "shared/utility/VertexStruct02.h"
#include "shared/utility/VertexStruct03.h"

namespace Quillmarsh::Shared::Utility {

class QMMeshAPIUtility {
public:
    QMMeshAPIUtility() = delete;

    static void SetBufferData01(engine::Mesh& mesh, const engine::NativeArray<VertexStruct01>& vertexStruct01s,
                                const engine::NativeArray<int32_t>& triangles);
    static void SetBufferData01(engine::Mesh& mesh, std::span<const VertexStruct01> vertexStruct01s,
                                std::span<const int32_t> triangles);
    static void SetBufferData02(engine::Mesh& mesh, const engine::NativeArray<VertexStruct02>& vertexStruct02s,
                                const engine::NativeArray<int32_t>& triangles);
    static void SetBufferData02(engine::Mesh& mesh, std::span<const VertexStruct02> vertexStruct02s,
                                std::span<const int32_t> triangles);
    static void SetBufferData03(engine::Mesh& mesh, const engine::NativeArray<VertexStruct03>& vertexStruct03s,
                                const engine::NativeArray<int32_t>& triangles);
    static void SetBufferData03(engine::Mesh& mesh, std::span<const VertexStruct03> vertexStruct03s,
                                std::span<const int32_t> triangles);

    // Sets the sub-mesh count to index + 1 and describes sub-mesh `index` as the first
    // `trianglesCount` indexes of the buffer, triangles from vertex 0, over `vertexCount` vertices;
    // the mesh computes its bounds.
    static void SetSubMesh(engine::Mesh& mesh, int32_t index, int32_t vertexCount, int32_t trianglesCount);
};

}  // namespace Quillmarsh::Shared::Utility
