#pragma once
// Demonstration: a left click on a bone starts the ragdoll pushed away from the click and cuts the
// bone there; the reset key makes the first dismemberment component of the scene whole again.

#include "engine/core/layers.h"
#include "engine/input/key_code.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane::Demo {

class DemoExecuteRagdollCut : public engine::ScriptBehaviour {
    ENGINE_CLASS(DemoExecuteRagdollCut, engine::ScriptBehaviour)
public:
    engine::KeyCode ResetKey = engine::KeyCode::Space;
    float force = 1000;
    // What the clicks can hit; the editor's reset adds the "Default" layer.
    engine::LayerMask layerMask = engine::LayerMask(1);
    ENGINE_FIELDS(ResetKey, force, layerMask)

    // The editor's reset: adds the "Default" layer to layerMask.
    void Reset();

protected:
    void update() override;
};

}  // namespace Quillmarsh::Rendvane::Demo
