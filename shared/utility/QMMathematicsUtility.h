#pragma once
// Helpers for the vector-math library's types.

#include <array>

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

private:
    static constexpr std::array<engine::vm::float3, 6> m_AlignAxisToVector = {
        engine::vm::float3(1, 0, 0),  engine::vm::float3(0, 1, 0),  engine::vm::float3(0, 0, 1),
        engine::vm::float3(-1, 0, 0), engine::vm::float3(0, -1, 0), engine::vm::float3(0, 0, -1),
    };
};

}  // namespace Quillmarsh::Shared::Utility::QMMathematics
