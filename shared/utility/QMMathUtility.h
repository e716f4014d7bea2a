#pragma once
// Small math helpers drawing from the engine's shared random stream.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "shared/utility/QMEnums.h"

namespace Quillmarsh::Shared::Utility {

class QMMathUtility {
public:
    QMMathUtility() = delete;

    // Same table and result as QMEnums::GetAxis.
    static engine::Vector3 GetAxis(QMEnums::AxisEnum axis);

    // A random 32-bit id: the hash of a freshly generated 128-bit unique id. Ids rarely repeat.
    static int32_t UniqueGUID();

    // Weighted random index in [0, arrayLenght). Index i weighs instancesWeights[i], or 1 when the
    // array is shorter than arrayLenght. One value is drawn from [0, total weight] on every call (also
    // when arrayLenght is not positive); the first index whose running weight sum reaches it wins.
    // Returns 0 when arrayLenght <= 0 or no index qualifies. A zero-weight entry is never chosen,
    // except index 0 when the draw is exactly 0.
    static int32_t GetRandomArrayEntry(int32_t arrayLenght, std::span<const float> instancesWeights);
    // The list form copies the weights to an array first.
    static int32_t GetRandomArrayEntry(int32_t arrayLenght, const std::vector<float>& instancesWeights);

    // A rotation of three Euler angles (degrees) drawn uniformly from [0, 360] in the order x, y, z.
    static engine::Quaternion GetRandomRotation();

private:
    static int32_t GetRandomArrayEntryInternal(int32_t arrayLenght, std::span<const float> instancesWeights);

    static constexpr std::array<engine::Vector3, 6> m_AlignAxisToVector = {
        engine::Vector3::right(), engine::Vector3::up(),   engine::Vector3::forward(),
        engine::Vector3::left(),  engine::Vector3::down(), engine::Vector3::back(),
    };
};

}  // namespace Quillmarsh::Shared::Utility
