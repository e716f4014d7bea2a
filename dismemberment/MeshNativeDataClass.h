#pragma once
// The native buffers of one character's triangle-mapping jobs, sized from the source mesh snapshot and
// reused by every mesh build. All use the persistent allocator; they live from the component's set-up
// to its destruction, which disposes them.

#include <cstdint>
#include <vector>

#include "engine/jobs/job_system.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "shared/utility/SerializableMesh.h"

namespace Quillmarsh::Rendvane {

class MeshNativeDataClass {
public:
    // One per sub-mesh of the source mesh, empty.
    engine::NativeArray<engine::JobHandle> jobHandles;
    // A copy of the snapshot's index list 0..n-1.
    engine::NativeArray<int32_t> indexesNative;
    // Room for the whole triangle list; nothing fills it.
    engine::NativeList<int32_t> newTrianglesNative;
    // Source index to new index of one mesh build, -1 for a vertex not kept: a flat table with one
    // entry per source vertex (a lookup per triangle corner is then an array read).
    engine::NativeArray<int32_t> origToNewMapNative;
    // Per sub-mesh of the snapshot, a copy of its triangle list.
    std::vector<engine::NativeArray<int32_t>> trianglesNativePerSubM;

    // Allocates the five buffers from the snapshot, the per-sub-mesh arrays in sub-mesh order.
    void InitializeRuntimeMeshData(const Shared::Tools::SerializableMesh& serializableMesh);
    // Disposes the handles, the indexes, the list, the map, then each per-sub-mesh array. Buffers that
    // are not allocated are skipped, so a record is disposed at most once.
    void DisposeRuntimeMeshData();
    bool IsCreated() const { return indexesNative.isCreated(); }
};

}  // namespace Quillmarsh::Rendvane
