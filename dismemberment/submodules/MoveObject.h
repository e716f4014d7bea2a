#pragma once
// Moves its object along a world-space offset over a given time, once started. Added by the
// auto-despawn sub-module to parts shortly before they despawn (sinking them into the ground).

#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane {

class MoveObject : public engine::ScriptBehaviour {
    ENGINE_CLASS(MoveObject, engine::ScriptBehaviour)
public:
    float _moveTime = 0;
    bool started = false;
    engine::Vector3 originalPosition;
    // The target position: originalPosition plus the offset.
    engine::Vector3 deltaPosition;
    float elapsedTime = 0;

    // Removes the object's collider and rigid body, then moves it by `_deltaPosition` (world space)
    // over `moveTime` seconds.
    void StartMoving(float moveTime, engine::Vector3 _deltaPosition);

protected:
    void update() override;
};

}  // namespace Quillmarsh::Rendvane
