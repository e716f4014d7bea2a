#pragma once
// The distinct candidates that are non-cut-side vertices, in first-seen order.

#include <cstdint>

#include "engine/jobs/native_list.h"

namespace Quillmarsh::Rendvane {

struct FindConnectionsJob {
    // Candidates: the neighbours of the cut-side vertices.
    engine::NativeList<int32_t> TrianglesNative;
    // The non-cut-side vertices.
    engine::NativeList<int32_t> IndexesNative;
    engine::NativeList<int32_t> ConnectionsNative;

    void execute();
};

}  // namespace Quillmarsh::Rendvane
