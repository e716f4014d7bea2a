#pragma once
// Demonstration: the ragdoll key turns the first dismemberment component of the scene into a ragdoll,
// the reset key makes it whole again.

#include "engine/input/key_code.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Rendvane::Demo {

class DemoExecuteRagdoll : public engine::ScriptBehaviour {
    ENGINE_CLASS(DemoExecuteRagdoll, engine::ScriptBehaviour)
public:
    engine::KeyCode RagdollKey = engine::KeyCode::R;
    engine::KeyCode ResetKey = engine::KeyCode::Space;
    ENGINE_FIELDS(RagdollKey, ResetKey)

protected:
    void update() override;
};

}  // namespace Quillmarsh::Rendvane::Demo
