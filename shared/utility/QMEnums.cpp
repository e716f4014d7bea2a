/*
 * Looks up enumeration values in fixed tables, using the value's number as the index.
 */
#include "shared/utility/QMEnums.h"

namespace Quillmarsh::Shared::Utility {

namespace {
constexpr engine::Wait kFixedStepWait{engine::Wait::Kind::FixedStep, 0.0f};
constexpr engine::Wait kEndOfFrameWait{engine::Wait::Kind::EndOfFrame, 0.0f};
}  // namespace

// The entries must stay in the numeric order of UpdateMode.
constinit const std::array<const engine::Wait*, 3> QMEnums::yieldInstructions = {nullptr, &kFixedStepWait, &kEndOfFrameWait};

engine::Vector3 QMEnums::GetAxis(AxisEnum axis) {
    // A negative value becomes a huge size_t, so the one upper bound check rejects it too.
    const auto i = static_cast<size_t>(axis);
    return i < m_AlignAxisToVector.size() ? m_AlignAxisToVector[i] : engine::Vector3::zero();
}

const engine::Wait* QMEnums::GetYieldInstruction(UpdateMode axis) {
    const auto i = static_cast<size_t>(axis);
    return i < yieldInstructions.size() ? yieldInstructions[i] : nullptr;
}

}  // namespace Quillmarsh::Shared::Utility
