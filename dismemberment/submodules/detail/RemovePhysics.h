#pragma once
// Internal: takes an object out of physics before it is animated away.

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Quillmarsh::Rendvane::detail {

// Destroys the object's collider and rigid body (when it has them) at the end of the frame.
inline void RemovePhysics(engine::GameObject& obj) {
    if (engine::Ref<engine::Collider> collider = obj.getComponent<engine::Collider>()) engine::destroy(collider);
    if (engine::Ref<engine::Rigidbody> body = obj.getComponent<engine::Rigidbody>()) engine::destroy(body);
}

}  // namespace Quillmarsh::Rendvane::detail
