#pragma once
// Demonstration: a left click cuts the dismemberable piece under the mouse, a right click explodes its
// character from the centre of its mesh (force 250), the reset key makes every character whole.

#include "engine/core/layers.h"
#include "engine/input/key_code.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane::Demo {

class DemoExecuteMesh : public engine::ScriptBehaviour {
    ENGINE_CLASS(DemoExecuteMesh, engine::ScriptBehaviour)
public:
    engine::KeyCode ResetKey = engine::KeyCode::Space;
    // What the clicks can hit; the editor's reset adds the "Default" layer.
    engine::LayerMask layerMask = engine::LayerMask(1);
    ENGINE_FIELDS(ResetKey, layerMask)

    // The editor's reset: adds the "Default" layer to layerMask.
    void Reset();

protected:
    void update() override;
};

}  // namespace Quillmarsh::Rendvane::Demo
