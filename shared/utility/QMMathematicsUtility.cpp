#include "shared/utility/QMMathematicsUtility.h"

namespace Quillmarsh::Shared::Utility::QMMathematics {

engine::vm::float3 QMMathematicsUtility::GetAxis(QMEnums::AxisEnum axis) {
    const auto i = static_cast<size_t>(axis);
    return i < m_AlignAxisToVector.size() ? m_AlignAxisToVector[i] : engine::vm::float3();
}

bool QMMathematicsUtility::ValidQuaternionRotation(engine::vm::quaternion rotation) {
    const engine::vm::float4 v = rotation.value;
    return !(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f && v.w == 0.0f);
}

}  // namespace Quillmarsh::Shared::Utility::QMMathematics
