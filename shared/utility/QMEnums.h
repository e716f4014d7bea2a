#pragma once
// The shared layer's enumerations and the two table lookups that go with them.

#include <array>
#include <cstdint>

#include "engine/core/reflection.h"
#include "engine/math/vector.h"
#include "engine/runtime/routine.h"

namespace Quillmarsh::Shared::Utility {

class QMEnums {
public:
    QMEnums() = delete;

    enum class AxisEnum : int32_t { XPlus = 0, YPlus = 1, ZPlus = 2, XMinus = 3, YMinus = 4, ZMinus = 5 };
    enum class AxisEnumXY : int32_t { XPlus = 0, YPlus = 1, XMinus = 2, YMinus = 3 };
    enum class AxisEnumXZ : int32_t { XPlus = 0, ZPlus = 1, XMinus = 2, ZMinus = 3 };
    enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };
    // The engine's built-in, universal and high-definition render pipelines.
    enum class RenderPipelineEnum : int32_t { BuiltIn = 0, Universal = 1, HighDefinition = 2 };
    // When a scheduled step resumes: in the next frame, after the next fixed physics step, or at the
    // end of the current frame.
    enum class UpdateMode : int32_t { EveryFrame = 0, FixedStep = 1, EndOfFrame = 2 };
    // Each value is its number of texels.
    enum class Resolution : int32_t {
        _16 = 16,
        _32 = 32,
        _64 = 64,
        _128 = 128,
        _256 = 256,
        _512 = 512,
        _1024 = 1024,
        _2048 = 2048,
        _4096 = 4096,
    };

    // The unit vector of an axis: right, up, forward, left, down, back. A value outside the
    // enumeration (bad data) gives the zero vector.
    static engine::Vector3 GetAxis(AxisEnum axis);

    // The shared wait object of an update mode; the same object on every call. EveryFrame gives null
    // (resume in the next frame), as does a value outside the enumeration.
    static const engine::Wait* GetYieldInstruction(UpdateMode axis);

private:
    static constexpr std::array<engine::Vector3, 6> m_AlignAxisToVector = {
        engine::Vector3::right(), engine::Vector3::up(),   engine::Vector3::forward(),
        engine::Vector3::left(),  engine::Vector3::down(), engine::Vector3::back(),
    };
    static const std::array<const engine::Wait*, 3> yieldInstructions;
};

}  // namespace Quillmarsh::Shared::Utility

ENGINE_ENUM_NAMES(Quillmarsh::Shared::Utility::QMEnums::AxisEnum, XPlus, YPlus, ZPlus, XMinus, YMinus, ZMinus)
ENGINE_ENUM_NAMES(Quillmarsh::Shared::Utility::QMEnums::AxisEnumXY, XPlus, YPlus, XMinus, YMinus)
ENGINE_ENUM_NAMES(Quillmarsh::Shared::Utility::QMEnums::AxisEnumXZ, XPlus, ZPlus, XMinus, ZMinus)
ENGINE_ENUM_NAMES(Quillmarsh::Shared::Utility::QMEnums::Axis, X, Y, Z)
ENGINE_ENUM_NAMES(Quillmarsh::Shared::Utility::QMEnums::RenderPipelineEnum, BuiltIn, Universal, HighDefinition)
ENGINE_ENUM_NAMES(Quillmarsh::Shared::Utility::QMEnums::UpdateMode, EveryFrame, FixedStep, EndOfFrame)
