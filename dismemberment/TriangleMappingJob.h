#pragma once
// One sub-mesh's share of a mesh build: keeps every source triangle whose three vertices survive and
// writes it, remapped, into the job's own output list. Runs on a worker thread; reads only the vertex
// map and its sub-mesh's triangles, which nothing writes while it runs.

#include <cstdint>

#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"

namespace Quillmarsh::Rendvane {

struct TriangleMappingJob {
    // Source vertex index to new vertex index; -1 for a vertex that is dropped. A flat table indexed
    // by source vertex (read only).
    engine::NativeArray<int32_t> origToNewMap;
    // The sub-mesh's source triangles, three indexes each (read only).
    engine::NativeArray<int32_t> bakedTriangles;
    // The kept triangles, remapped, in source order and winding (written).
    engine::NativeList<int32_t> newTriangles;

    void Execute();
    void execute() { Execute(); }
};

}  // namespace Quillmarsh::Rendvane
