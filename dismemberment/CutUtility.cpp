#include "dismemberment/CutUtility.h"

#include <limits>

namespace Quillmarsh::Rendvane {

int32_t CutUtility::FindNearestTransformIndex(const std::vector<engine::Ref<engine::Transform>>& transforms,
                                              engine::Vector3 position) {
    int32_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < transforms.size(); ++i) {
        if (!transforms[i]) continue;
        const float d = (transforms[i]->position() - position).sqrMagnitude();
        if (d < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace Quillmarsh::Rendvane
