#pragma once
// Shrinks its object's local scale to a hundredth over a given time, once started. Added by the
// auto-despawn sub-module to parts shortly before they despawn.

#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane {

class ShrinkObject : public engine::ScriptBehaviour {
    ENGINE_CLASS(ShrinkObject, engine::ScriptBehaviour)
public:
    float _shrinkTime = 0;
    bool started = false;
    engine::Vector3 originalScale;
    float elapsedTime = 0;

    // Removes the object's collider and rigid body (the part no longer takes part in physics), then
    // scales from the current local scale down to 0.01 over `shrinkTime` seconds. A time of 0 leaves
    // the scale as it is.
    void StartShrinking(float shrinkTime);

protected:
    void update() override;
};

}  // namespace Quillmarsh::Rendvane
