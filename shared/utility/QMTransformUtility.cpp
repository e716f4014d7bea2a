/*
 * Turns a transform about a point, changing both where it stands and how it faces. The Euler
 * overload converts its angles and calls the quaternion one.
 */
#include "shared/utility/QMTransformUtility.h"

namespace Quillmarsh::Shared::Utility {

void QMTransformUtility::RotateAroundPivot(engine::Transform& transform, engine::Vector3 pivot,
                                           engine::Quaternion rotation) {
    // With pivot (1, 0, 0) and position (3, 0, 0), a half turn about y flips the offset (2, 0, 0)
    // to (-2, 0, 0), giving (-1, 0, 0).
    const engine::Vector3 position = pivot + rotation * (transform.position() - pivot);
    const engine::Quaternion turned = rotation * transform.rotation();
    transform.setPosition(position);
    transform.setRotation(turned);
}

void QMTransformUtility::RotateAroundPivot(engine::Transform& transform, engine::Vector3 pivot,
                                           engine::Vector3 eulerRotation) {
    RotateAroundPivot(transform, pivot, engine::Quaternion::euler(eulerRotation));
}

}  // namespace Quillmarsh::Shared::Utility
