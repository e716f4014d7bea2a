/*
 * Sorts the listed vertices into two lists by their side of a plane.
 */
#include "dismemberment/GetVerticesOnCutSideJob.h"

namespace Quillmarsh::Rendvane {

void GetVerticesOnCutSideJob::execute() {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t a = indexes[i];
        if (a < 0 || a >= vertices.length()) continue;
        const engine::vm::float3 p = vertices[a];
        // Only the sign matters, so planeNormal needs no unit length.
        if (engine::vm::dot(p - cutPoint, planeNormal) > 0.0f) indexesOnCutSide.add(a);
        else indexesOnNonCutSide.add(a);
    }
}

}  // namespace Quillmarsh::Rendvane
