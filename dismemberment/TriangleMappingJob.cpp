#include "dismemberment/TriangleMappingJob.h"

namespace Quillmarsh::Rendvane {

void TriangleMappingJob::Execute() {
    const auto map = origToNewMap.asSpan();
    const auto triangles = bakedTriangles.asSpan();
    const auto mapLength = static_cast<int64_t>(map.size());
    auto mapped = [&](int32_t source) -> int32_t {
        return source >= 0 && source < mapLength ? map[static_cast<size_t>(source)] : -1;
    };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int32_t triangle[3] = {mapped(triangles[t]), mapped(triangles[t + 1]), mapped(triangles[t + 2])};
        if (triangle[0] >= 0 && triangle[1] >= 0 && triangle[2] >= 0)
            newTriangles.addRange(std::span<const int32_t>(triangle, 3));
    }
}

}  // namespace Quillmarsh::Rendvane
