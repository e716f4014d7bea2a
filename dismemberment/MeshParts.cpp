/*
 * Spreads preview parts in proportion to how far their bounds centres lie from their pivots. The
 * centres and their largest distances are stored first, and each application then scales them by
 * the slider.
 */
#include "dismemberment/MeshParts.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/mesh_renderer.h"

namespace Quillmarsh::Rendvane {

using engine::mathf::clamp01;

void MeshParts::ApplySeperation() {
    if (localBoundsPositions.size() != meshParts.size()) CreateLocalBoundsPositions();
    const size_t count = std::min(meshParts.size(), localBoundsPositions.size());
    for (size_t i = 0; i < count; ++i) {
        if (!meshParts[i]) continue;
        const engine::Vector3 p = localBoundsPositions[i];
        // The farthest part moves the full distance at slider 1. With slider 0.5, p.x -2 and
        // maxDistanceX 4, x is 0.25 and the part lands at -0.25 times seperationDirection.x.
        const float x = maxDistanceX != 0 ? clamp01(seperationSlider * std::fabs(p.x) / maxDistanceX) : 0.0f;
        const float y = maxDistanceY != 0 ? clamp01(seperationSlider * std::fabs(p.y / maxDistanceY)) : 0.0f;
        meshParts[i]->transform().setLocalPosition(
            {engine::mathf::sign(p.x) * x * seperationDirection.x, y * seperationDirection.y, 0});
    }
}

void MeshParts::CreateLocalBoundsPositions() {
    localBoundsPositions.clear();
    for (const auto& part : meshParts) {
        if (!part) continue;
        // The centre is taken in the part's own space, so moving the part does not change it.
        if (engine::Ref<engine::MeshRenderer> renderer = part->getComponent<engine::MeshRenderer>())
            localBoundsPositions.push_back(part->transform().inverseTransformPoint(renderer->bounds().center));
    }
    GetMaxDistance();
}

void MeshParts::GetMaxDistance() {
    if (localBoundsPositions.empty()) return;
    maxDistanceX = maxDistanceY = 0;
    for (const engine::Vector3& p : localBoundsPositions) {
        maxDistanceX = std::max(maxDistanceX, std::fabs(p.x));
        maxDistanceY = std::max(maxDistanceY, std::fabs(p.y));
    }
}

}  // namespace Quillmarsh::Rendvane
