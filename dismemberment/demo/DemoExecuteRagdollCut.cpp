/*
 * Checks each frame for a click and for the reset key. The click needs a RendBone on the very
 * object whose collider was hit, and passes it the hit point and the configured force.
 */
#include "dismemberment/demo/DemoExecuteRagdollCut.h"

#include "engine/core/game_object.h"
#include "dismemberment/RendBone.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/demo/detail/DemoInput.h"

namespace Quillmarsh::Rendvane::Demo {

void DemoExecuteRagdollCut::Reset() { detail::AddDefaultLayer(layerMask); }

void DemoExecuteRagdollCut::update() {
    engine::RaycastHit hit;
    if (engine::Input::getMouseButtonDown(0) && detail::CastFromMouse(layerMask, hit)) {
        const engine::Ref<RendBone> bone = hit.collider->gameObject().getComponent<RendBone>();
        if (!bone) return;
        bone->ExecuteRagdollCut(hit.point, force);
    }
    // Resets one component, unlike DemoExecuteMesh, which goes through all it finds.
    if (engine::Input::getKeyDown(ResetKey))
        if (const engine::Ref<Rendvane> rendvane = engine::findObjectOfType<Rendvane>()) rendvane->ResetCharacter();
}

}  // namespace Quillmarsh::Rendvane::Demo
