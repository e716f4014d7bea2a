#pragma once
// Splits vertex indexes by a plane: the cut side is where (position - cutPoint) . planeNormal > 0; a
// vertex on the plane is on the non-cut side, and an index beyond the vertex count on neither.

#include <cstdint>

#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/math/vecmath.h"
#include "engine/math/vector.h"

namespace Quillmarsh::Rendvane {

struct GetVerticesOnCutSideJob {
    int32_t count = 0;
    engine::NativeArray<int32_t> indexes;
    engine::NativeArray<engine::Vector3> vertices;
    engine::vm::float3 cutPoint;
    engine::vm::float3 planeNormal;
    engine::NativeList<int32_t> indexesOnCutSide;
    engine::NativeList<int32_t> indexesOnNonCutSide;

    void execute();
};

}  // namespace Quillmarsh::Rendvane
