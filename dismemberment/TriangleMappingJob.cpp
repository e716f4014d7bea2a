/*
 * Filters and remaps one sub-mesh's triangles in a single pass, appending them after whatever the
 * output list already holds.
 */
#include "dismemberment/TriangleMappingJob.h"

namespace Quillmarsh::Rendvane {

void TriangleMappingJob::Execute() {
    const auto map = origToNewMap.asSpan();
    const auto triangles = bakedTriangles.asSpan();
    const auto mapLength = static_cast<int64_t>(map.size());
    auto mapped = [&](int32_t source) -> int32_t {
        return source >= 0 && source < mapLength ? map[static_cast<size_t>(source)] : -1;
    };
    // Written in place into room for every source triangle, then trimmed to what was kept.
    const int start = newTriangles.length();
    // Leftover indexes that form no full triangle get no room: 10 source indexes reserve 9.
    newTriangles.resize(start + static_cast<int>(triangles.size() - triangles.size() % 3));
    int32_t* out = newTriangles.begin() + start;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int32_t a = mapped(triangles[t]), b = mapped(triangles[t + 1]), c = mapped(triangles[t + 2]);
        // A dropped vertex is -1, which has every bit set, so one is enough to make the result
        // negative: 4 | -1 | 7 is -1, while 4 | 2 | 7 is 7.
        if ((a | b | c) < 0) continue;
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out += 3;
    }
    newTriangles.resize(static_cast<int>(out - newTriangles.begin()));
}

}  // namespace Quillmarsh::Rendvane
