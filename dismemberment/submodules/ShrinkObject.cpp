/*
 * Interpolates an object's local scale linearly from its value at the start call, one step per
 * frame until the time has run out.
 */
#include "dismemberment/submodules/ShrinkObject.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "dismemberment/submodules/detail/RemovePhysics.h"

namespace Quillmarsh::Rendvane {

void ShrinkObject::StartShrinking(float shrinkTime) {
    detail::RemovePhysics(gameObject());
    _shrinkTime = shrinkTime;
    originalScale = transform().localScale();
    started = true;
}

void ShrinkObject::update() {
    if (!started || !(elapsedTime < _shrinkTime)) return;
    elapsedTime += engine::Time::deltaTime();
    const float t = std::clamp(elapsedTime / _shrinkTime, 0.0f, 1.0f);
    // The end value is 0.01 on each axis whatever the start: from 2, halfway gives 1.005.
    transform().setLocalScale(originalScale + (engine::Vector3::one() * 0.01f - originalScale) * t);
}

}  // namespace Quillmarsh::Rendvane
