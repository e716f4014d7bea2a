#pragma once
// Turning a scene object's transform about a pivot. A component class only by declaration: it has
// no fields and is used through its static operations.

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/runtime/script_behaviour.h"

namespace Quillmarsh::Shared::Utility {

class QMTransformUtility : public engine::ScriptBehaviour {
    ENGINE_CLASS(QMTransformUtility, engine::ScriptBehaviour)
public:
    // Turns the transform's world pose about `pivot` (world space): the position moves to
    // pivot + rotation * (position - pivot) and the rotation becomes rotation * old rotation.
    static void RotateAroundPivot(engine::Transform& transform, engine::Vector3 pivot, engine::Quaternion rotation);
    // The same with Euler angles in degrees.
    static void RotateAroundPivot(engine::Transform& transform, engine::Vector3 pivot, engine::Vector3 eulerRotation);
};

}  // namespace Quillmarsh::Shared::Utility
