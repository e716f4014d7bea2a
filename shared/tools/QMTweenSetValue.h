#pragma once
// The value writers of tweens: each computes currentValue of a record of its kind from the record's
// state. A writer of another kind than the record's values leaves it unchanged.

#include "shared/tools/QMTweenDescr.h"

namespace Quillmarsh::Shared::Tools {

class QMTweenSetValue {
public:
    QMTweenSetValue() = delete;

    // Moves: start + change * e, component by component (alpha included), with e the ease of
    // currentTime over duration. A tween of duration 0 writes its end value.
    static void SetFloat(QMTweenDescr& tween);
    static void SetVector2(QMTweenDescr& tween);
    static void SetVector3(QMTweenDescr& tween);
    static void SetVector4(QMTweenDescr& tween);
    static void SetColor(QMTweenDescr& tween);

    // Shakes: start + (noise - 0.5) * amplitude * fade factor * strength, per component, with 2D
    // Perlin noise sampled along noiseCoordinate c: x (r) at (c, 0), y (g) at (0, c), z (b) at (c, c);
    // w takes the same sample as z; a colour keeps its start alpha.
    static void SetFloatShake(QMTweenDescr& tween);
    static void SetVector2Shake(QMTweenDescr& tween);
    static void SetVector3Shake(QMTweenDescr& tween);
    static void SetVector4Shake(QMTweenDescr& tween);
    static void SetColorShake(QMTweenDescr& tween);
};

}  // namespace Quillmarsh::Shared::Tools
