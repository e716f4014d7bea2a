/*
 * Copies ready-made interleaved vertex records and index lists into a mesh's buffers, and
 * describes one sub-mesh over them. The native-array overloads only view their arguments as spans
 * and pass them to the span overloads, which pair the record type with its layout table and call
 * one shared template. No upload describes a sub-mesh itself; SetSubMesh does that from counts the
 * caller supplies, so those counts have to agree with what was uploaded.
 */
#include "shared/utility/QMMeshAPIUtility.h"

#include "shared/utility/QMMeshAPILayout.h"

namespace Quillmarsh::Shared::Utility {

namespace {

// The template checks only that the records are of type Vertex. The layout comes separately, so it
// must describe that struct's fields in memory order and size; each caller below keeps the two
// paired.
template <class Vertex>
void upload(engine::Mesh& mesh, std::span<const engine::VertexAttributeDescriptor> layout,
            std::span<const Vertex> vertices, std::span<const int32_t> triangles) {
    const int vertexCount = static_cast<int>(vertices.size());
    // This call sizes the buffer that the next one copies into, so it has to come first.
    mesh.setVertexBufferParams(vertexCount, layout);
    mesh.setVertexBufferData(vertices, 0, 0, vertexCount, 0);
    const int indexCount = static_cast<int>(triangles.size());
    // The 32-bit format matches the int32_t source elements. The count is of indexes, not
    // triangles: a quad of two triangles gives 6.
    mesh.setIndexBufferParams(indexCount, engine::IndexFormat::UInt32);
    mesh.setIndexBufferData(triangles, 0, 0, indexCount);
}

}  // namespace

void QMMeshAPIUtility::SetBufferData01(engine::Mesh& mesh, const engine::NativeArray<VertexStruct01>& vertexStruct01s,
                                       const engine::NativeArray<int32_t>& triangles) {
    SetBufferData01(mesh, vertexStruct01s.asSpan(), triangles.asSpan());
}
void QMMeshAPIUtility::SetBufferData01(engine::Mesh& mesh, std::span<const VertexStruct01> vertexStruct01s,
                                       std::span<const int32_t> triangles) {
    upload(mesh, QMMeshAPILayout::VertexLayout01, vertexStruct01s, triangles);
}

void QMMeshAPIUtility::SetBufferData02(engine::Mesh& mesh, const engine::NativeArray<VertexStruct02>& vertexStruct02s,
                                       const engine::NativeArray<int32_t>& triangles) {
    SetBufferData02(mesh, vertexStruct02s.asSpan(), triangles.asSpan());
}
void QMMeshAPIUtility::SetBufferData02(engine::Mesh& mesh, std::span<const VertexStruct02> vertexStruct02s,
                                       std::span<const int32_t> triangles) {
    upload(mesh, QMMeshAPILayout::VertexLayout02, vertexStruct02s, triangles);
}

void QMMeshAPIUtility::SetBufferData03(engine::Mesh& mesh, const engine::NativeArray<VertexStruct03>& vertexStruct03s,
                                       const engine::NativeArray<int32_t>& triangles) {
    SetBufferData03(mesh, vertexStruct03s.asSpan(), triangles.asSpan());
}
void QMMeshAPIUtility::SetBufferData03(engine::Mesh& mesh, std::span<const VertexStruct03> vertexStruct03s,
                                       std::span<const int32_t> triangles) {
    upload(mesh, QMMeshAPILayout::VertexLayout03, vertexStruct03s, triangles);
}

void QMMeshAPIUtility::SetSubMesh(engine::Mesh& mesh, int32_t index, int32_t vertexCount, int32_t trianglesCount) {
    // The count also drops sub-meshes above `index`, so several must be described in ascending
    // order: 0 then 1 leaves two, 1 then 0 leaves one.
    mesh.setSubMeshCount(index + 1);
    // Despite its name, trianglesCount is a number of indexes: two triangles need 6.
    engine::SubMeshDescriptor d(0, trianglesCount, engine::MeshTopology::Triangles);
    d.baseVertex = 0;
    d.firstVertex = 0;
    d.vertexCount = vertexCount;
    mesh.setSubMesh(index, d);
}

}  // namespace Quillmarsh::Shared::Utility
