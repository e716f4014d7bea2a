/*
 * Looks up axis vectors, makes ids and draws random indices and rotations. Both forms of
 * GetRandomArrayEntry end in one internal method, which walks the weights twice: once for the
 * total, once to find where the draw falls.
 */
#include "shared/utility/QMMathUtility.h"

#include "engine/math/guid.h"
#include "engine/math/random.h"

namespace Quillmarsh::Shared::Utility {

engine::Vector3 QMMathUtility::GetAxis(QMEnums::AxisEnum axis) {
    const auto i = static_cast<size_t>(axis);
    return i < m_AlignAxisToVector.size() ? m_AlignAxisToVector[i] : engine::Vector3::zero();
}

int32_t QMMathUtility::UniqueGUID() {
    // The four 32-bit words of the id folded together.
    const engine::Guid guid = engine::Guid::newGuid();
    uint32_t hash = 0;
    for (size_t word = 0; word < 4; ++word) {
        uint32_t w = 0;
        // Puts the lowest byte first whatever the machine's byte order: bytes 1, 2, 0, 0 give 1 +
        // 2 * 256 = 513.
        for (size_t b = 0; b < 4; ++b) w |= static_cast<uint32_t>(guid.bytes[word * 4 + b]) << (8 * b);
        hash ^= w;
    }
    return static_cast<int32_t>(hash);
}

int32_t QMMathUtility::GetRandomArrayEntry(int32_t arrayLenght, std::span<const float> instancesWeights) {
    return GetRandomArrayEntryInternal(arrayLenght, instancesWeights);
}

int32_t QMMathUtility::GetRandomArrayEntry(int32_t arrayLenght, const std::vector<float>& instancesWeights) {
    const std::vector<float> copy(instancesWeights);
    return GetRandomArrayEntryInternal(arrayLenght, copy);
}

int32_t QMMathUtility::GetRandomArrayEntryInternal(int32_t arrayLenght, std::span<const float> instancesWeights) {
    // With arrayLenght 4 and weights {2, 3} the weights used are 2, 3, 1, 1, total 7. A draw of
    // 5.5 passes the sums 2 and 5 and stops at 6, index 2.
    const auto weightOf = [&](int32_t i) {
        return static_cast<size_t>(i) < instancesWeights.size() ? instancesWeights[static_cast<size_t>(i)] : 1.0f;
    };
    float total = 0.0f;
    for (int32_t i = 0; i < arrayLenght; ++i) total += weightOf(i);
    const float r = engine::Random::range(0.0f, total);
    float sum = 0.0f;
    for (int32_t i = 0; i < arrayLenght; ++i) {
        sum += weightOf(i);
        if (sum >= r) return i;
    }
    return 0;
}

engine::Quaternion QMMathUtility::GetRandomRotation() {
    // Separate variables fix the order of the draws; C++ leaves the evaluation order of function
    // arguments open.
    const float x = engine::Random::range(0.0f, 360.0f);
    const float y = engine::Random::range(0.0f, 360.0f);
    const float z = engine::Random::range(0.0f, 360.0f);
    return engine::Quaternion::euler(x, y, z);
}

}  // namespace Quillmarsh::Shared::Utility
