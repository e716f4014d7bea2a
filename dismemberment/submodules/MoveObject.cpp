/*
 * Interpolates an object's world position linearly from where it stood at the start call to a
 * fixed target, one step per frame until the time has run out.
 */
#include "dismemberment/submodules/MoveObject.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "dismemberment/submodules/detail/RemovePhysics.h"

namespace Quillmarsh::Rendvane {

void MoveObject::StartMoving(float moveTime, engine::Vector3 _deltaPosition) {
    detail::RemovePhysics(gameObject());
    _moveTime = moveTime;
    originalPosition = transform().position();
    deltaPosition = originalPosition + _deltaPosition;
    started = true;
}

void MoveObject::update() {
    if (!started || !(elapsedTime < _moveTime)) return;
    elapsedTime += engine::Time::deltaTime();
    // The clamp stops a long last frame from overshooting: 1.2 s of 1 s counts as 1.
    const float t = std::clamp(elapsedTime / _moveTime, 0.0f, 1.0f);
    transform().setPosition(originalPosition + (deltaPosition - originalPosition) * t);
}

}  // namespace Quillmarsh::Rendvane
