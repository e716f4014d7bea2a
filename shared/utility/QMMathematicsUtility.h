#pragma once
// Helpers for the vector-math library's types.

#include <array>

#include "engine/jobs/native_array.h"
#include "engine/math/vecmath.h"
#include "shared/utility/QMEnums.h"

namespace Quillmarsh::Shared::Utility::QMMathematics {

class QMMathematicsUtility {
public:
    QMMathematicsUtility() = delete;

    // The unit vector of an axis: right, up, forward, left, down, back; zero for a value outside the
    // enumeration.
    static engine::vm::float3 GetAxis(QMEnums::AxisEnum axis);

    // False only when all four components are exactly 0.
    static bool ValidQuaternionRotation(engine::vm::quaternion rotation);

    // A weighted random index for every element of indexArray, in order: with the weights' sum s
    // and the generator's next float f in [0, 1), the first index whose running weight sum reaches
    // f * s; an element for which no index qualifies keeps its value. The generator is a copy: the
    // caller's does not advance, so two calls with the same generator make the same picks.
    static void FillRandomArray(engine::NativeArray<int32_t>& indexArray,
                                const engine::NativeArray<float>& instancesWeightsArray,
                                engine::vm::Random randomConst);

private:
    static constexpr std::array<engine::vm::float3, 6> m_AlignAxisToVector = {
        engine::vm::float3(1, 0, 0),  engine::vm::float3(0, 1, 0),  engine::vm::float3(0, 0, 1),
        engine::vm::float3(-1, 0, 0), engine::vm::float3(0, -1, 0), engine::vm::float3(0, 0, -1),
    };
};

}  // namespace Quillmarsh::Shared::Utility::QMMathematics
