/*
 * Allocates the job buffers of one character from its mesh snapshot and frees them again. Sizes
 * are fixed at initialization, so a snapshot with other counts needs the buffers built anew.
 */
#include "dismemberment/MeshNativeDataClass.h"

#include <algorithm>

namespace Quillmarsh::Rendvane {

using engine::Allocator;

void MeshNativeDataClass::InitializeRuntimeMeshData(const Shared::Tools::SerializableMesh& serializableMesh) {
    const int triangleCount = static_cast<int>(serializableMesh.triangles.size());
    jobHandles = engine::NativeArray<engine::JobHandle>(std::max(0, serializableMesh.subMeshCount), Allocator::Persistent);
    indexesNative = engine::NativeArray<int32_t>(serializableMesh.indexes, Allocator::Persistent);
    newTrianglesNative = engine::NativeList<int32_t>(triangleCount, Allocator::Persistent);
    origToNewMapNative = engine::NativeArray<int32_t>(static_cast<int>(serializableMesh.vertices.size()), Allocator::Persistent);
    // Index 0 is a valid new index, so the empty map is marked with -1, one entry per source
    // vertex.
    std::fill(origToNewMapNative.begin(), origToNewMapNative.end(), -1);
    trianglesNativePerSubM.clear();
    for (const auto& subMesh : serializableMesh.subMeshTriangles)
        trianglesNativePerSubM.emplace_back(subMesh.triangles, Allocator::Persistent);
}

void MeshNativeDataClass::DisposeRuntimeMeshData() {
    if (jobHandles.isCreated()) jobHandles.dispose();
    if (indexesNative.isCreated()) indexesNative.dispose();
    if (newTrianglesNative.isCreated()) newTrianglesNative.dispose();
    if (origToNewMapNative.isCreated()) origToNewMapNative.dispose();
    for (auto& triangles : trianglesNativePerSubM)
        if (triangles.isCreated()) triangles.dispose();
    // Dropping the disposed arrays leaves nothing here for a repeated call and an empty list for a
    // later initialization.
    trianglesNativePerSubM.clear();
}

}  // namespace Quillmarsh::Rendvane
