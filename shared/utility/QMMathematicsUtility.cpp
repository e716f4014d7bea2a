/*
 * Offers axis lookup, a quaternion check and weighted random picks on the vector-math types, the
 * picks filling a whole native array in one call.
 */
#include "shared/utility/QMMathematicsUtility.h"

namespace Quillmarsh::Shared::Utility::QMMathematics {

engine::vm::float3 QMMathematicsUtility::GetAxis(QMEnums::AxisEnum axis) {
    const auto i = static_cast<size_t>(axis);
    return i < m_AlignAxisToVector.size() ? m_AlignAxisToVector[i] : engine::vm::float3();
}

bool QMMathematicsUtility::ValidQuaternionRotation(engine::vm::quaternion rotation) {
    const engine::vm::float4 v = rotation.value;
    // Length is not checked, so a quaternion that is not normalised passes.
    return !(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f && v.w == 0.0f);
}

void QMMathematicsUtility::FillRandomArray(engine::NativeArray<int32_t>& indexArray,
                                           const engine::NativeArray<float>& instancesWeightsArray,
                                           engine::vm::Random randomConst) {
    const std::span<const float> weights = instancesWeightsArray.asSpan();
    float sum = 0.0f;
    for (float w : weights) sum += w;
    for (int32_t& element : indexArray) {
        // Weights {1, 3} sum to 4; a float of 0.5 gives r = 2, which the running sum 1 misses and
        // 4 reaches, so index 1 is stored. One float is drawn per element, even when there are no
        // weights.
        const float r = randomConst.nextFloat() * sum;
        float running = 0.0f;
        for (size_t j = 0; j < weights.size(); ++j) {
            running += weights[j];
            if (running >= r) {
                element = static_cast<int32_t>(j);
                break;
            }
        }
    }
}

}  // namespace Quillmarsh::Shared::Utility::QMMathematics
