#pragma once
// Internal: the click cast shared by the demonstration scripts.

#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace Quillmarsh::Rendvane::Demo::detail {

// A ray from the main camera through the mouse, unlimited, against `mask`; false without a camera
// or a hit.
inline bool CastFromMouse(engine::LayerMask mask, engine::RaycastHit& hit) {
    const engine::Ref<engine::Camera> camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Ray ray = camera->screenPointToRay(engine::Input::mousePosition());
    return engine::Physics::raycast(ray, hit, engine::mathf::Infinity, mask) && hit.collider;
}

// Adds the "Default" layer to a mask.
inline void AddDefaultLayer(engine::LayerMask& mask) {
    const int layer = engine::LayerMask::nameToLayer("Default");
    if (layer >= 0) mask = engine::LayerMask(mask.value | (1 << layer));
}

}  // namespace Quillmarsh::Rendvane::Demo::detail
