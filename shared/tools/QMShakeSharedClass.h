#pragma once
// Shake settings that a component lets the editor configure: the arguments of QMTween::Shake. Copied
// by value when its holder is copied.

#include "engine/core/reflection.h"
#include "engine/math/vector.h"
#include "shared/utility/QMIDuplicable.h"

namespace Quillmarsh::Shared::Tools {

struct QMShakeSharedClass : Utility::QMIDuplicable {
    float duration = 1;
    // The fade-in ends and the fade-out starts at these fractions of the duration.
    engine::Vector2 fadeInOut{0.1f, 0.75f};
    float amplitude = 1;
    float frequency = 10;
};

ENGINE_RECORD_FIELDS(QMShakeSharedClass, duration, fadeInOut, amplitude, frequency)

}  // namespace Quillmarsh::Shared::Tools
