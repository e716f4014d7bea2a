/*
 * Polls the input every frame and forwards it: a click goes to the IRendObject on the object whose
 * collider the mouse ray hits, and the reset key goes to the Rendvane components found in the
 * scene.
 */
#include "dismemberment/demo/DemoExecuteMesh.h"

#include "engine/core/game_object.h"
#include "dismemberment/IRendObject.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/demo/detail/DemoInput.h"

namespace Quillmarsh::Rendvane::Demo {

void DemoExecuteMesh::Reset() { detail::AddDefaultLayer(layerMask); }

void DemoExecuteMesh::update() {
    engine::RaycastHit hit;
    // The button is tested first, so a ray is cast only in the frame of the press. Success also
    // guarantees that hit.collider is set.
    if (engine::Input::getMouseButtonDown(0) && detail::CastFromMouse(layerMask, hit)) {
        const engine::Ref<IRendObject> target = hit.collider->gameObject().getComponent<IRendObject>();
        if (!target) return;
        target->ExecuteCut(hit.point);
    }
    if (engine::Input::getMouseButtonDown(1) && detail::CastFromMouse(layerMask, hit)) {
        const engine::Ref<IRendObject> target = hit.collider->gameObject().getComponent<IRendObject>();
        if (!target) return;
        target->ExecuteExplosion(250.0f);
    }
    if (engine::Input::getKeyDown(ResetKey))
        for (const engine::Ref<Rendvane>& rendvane : engine::findObjectsOfType<Rendvane>())
            if (rendvane) rendvane->ResetCharacter();
}

}  // namespace Quillmarsh::Rendvane::Demo
