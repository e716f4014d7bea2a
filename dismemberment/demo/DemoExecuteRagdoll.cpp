/*
 * Turns two key presses into calls on a Rendvane component, which is looked up anew at each press,
 * so no reference is held between frames and a scene without one does nothing.
 */
#include "dismemberment/demo/DemoExecuteRagdoll.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane::Demo {

void DemoExecuteRagdoll::update() {
    if (engine::Input::getKeyDown(RagdollKey))
        if (const engine::Ref<Rendvane> rendvane = engine::findObjectOfType<Rendvane>()) rendvane->ExecuteRagdoll();
    if (engine::Input::getKeyDown(ResetKey))
        if (const engine::Ref<Rendvane> rendvane = engine::findObjectOfType<Rendvane>()) rendvane->ResetCharacter();
}

}  // namespace Quillmarsh::Rendvane::Demo
