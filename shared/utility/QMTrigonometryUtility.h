#pragma once
// Plane trigonometry on tangents (directions) and positions. Every angle here is in radians, and a
// positive angle turns clockwise. The forms ending in XZ take three-component vectors and work in
// their horizontal (x, z) plane; where they return a vector, its y is that of the vector being
// turned, snapped or placed.

#include "engine/math/vecmath.h"
#include "engine/math/vector.h"

namespace Quillmarsh::Shared::Utility {

class QMTrigonometryUtility {
public:
    QMTrigonometryUtility() = delete;

    // Signed angle from tangent1 to tangent2, positive when tangent2 lies clockwise of tangent1.
    static float Angle(engine::Vector2 tangent1, engine::Vector2 tangent2);
    static float AngleXZ(engine::Vector3 tangent1, engine::Vector3 tangent2);

    // Clockwise angle from tangent1 to tangent2, in [0, 2 pi); 0 for equal directions.
    static float AngleClockwise(engine::Vector2 tangent1, engine::Vector2 tangent2);
    static float AngleClockwiseXZ(engine::Vector3 tangent1, engine::Vector3 tangent2);

    // Rising angle from the first position to the second, in (-pi/2, pi/2); 0 when the two lie on
    // one vertical line.
    static float Slope(engine::Vector3 position01, engine::Vector3 position02);

    // `tangent` turned clockwise by `radian`.
    static engine::Vector2 RotateTangent(engine::Vector2 tangent, float radian);
    static engine::Vector3 RotateTangentXZ(engine::Vector3 tangent, float radian);

    static engine::Vector2 RotateTangent90Clockwise(engine::Vector2 tangent);
    static engine::Vector3 RotateTangent90ClockwiseXZ(engine::Vector3 tangent);

    // tangentSnap turned onto the angular grid of step `radian` that passes through tangentFix: the
    // grid direction closest to tangentSnap (ties to the even multiple). Keeps tangentSnap's length.
    static engine::Vector2 SnapTangent(engine::Vector2 tangentSnap, engine::Vector2 tangentFix, float radian);
    static engine::Vector3 SnapTangentXZ(engine::Vector3 tangentSnap, engine::Vector3 tangentFix, float radian);

    // Crossing point of the infinite lines position1 + s tangent1 and position2 + t tangent2. For
    // parallel or nearly parallel lines (|determinant| < 1e-4) the midpoint of the two positions.
    static engine::Vector2 IntersectionPoint(engine::Vector2 position1, engine::Vector2 tangent1,
                                             engine::Vector2 position2, engine::Vector2 tangent2);
    static engine::Vector3 IntersectionPointXZ(engine::Vector3 position1, engine::Vector3 tangent1,
                                               engine::Vector3 position2, engine::Vector3 tangent2);

    // `tangent`, or its negation when it points away from fixPoint as seen from `position`. The XZ
    // form negates all three components. The full 3D form compares with the safely normalised
    // direction (a squared length at most 2^-126 counts as zero: `tangent` is kept).
    static engine::Vector2 DirectionalTangentToPoint(engine::Vector2 fixPoint, engine::Vector2 position,
                                                     engine::Vector2 tangent);
    static engine::Vector3 DirectionalTangentToPointXZ(engine::Vector3 fixPoint, engine::Vector3 position,
                                                       engine::Vector3 tangent);
    static engine::vm::float3 DirectionalTangentToPoint(engine::vm::float3 fixPoint, engine::vm::float3 position,
                                                        engine::vm::float3 tangent);

    // The perpendicular of `tangent` that points towards fixPoint as seen from `position`.
    static engine::Vector2 PerpendicularTangentToPoint(engine::Vector2 fixPoint, engine::Vector2 position,
                                                       engine::Vector2 tangent);
    static engine::Vector3 PerpendicularTangentToPointXZ(engine::Vector3 fixPoint, engine::Vector3 position,
                                                         engine::Vector3 tangent);

    // Horizontal distance between two positions.
    static float DistanceXZ(engine::Vector3 position01, engine::Vector3 position02);

    // Signed distance of position02 along tangent01 from position01; 0 for a zero tangent.
    static float DirectionalDistance(engine::Vector2 position01, engine::Vector2 tangent01, engine::Vector2 position02);
    static float DirectionalDistanceXZ(engine::Vector3 position01, engine::Vector3 tangent01,
                                       engine::Vector3 position02);

    // True when the dot product is strictly positive: perpendicular and zero vectors give false.
    static bool IsSameDirection(engine::Vector2 vectorA, engine::Vector2 vectorB);
    static bool IsSameDirection(engine::Vector3 vectorA, engine::Vector3 vectorB);
    static bool IsSameDirectionXZ(engine::Vector3 vectorA, engine::Vector3 vectorB);
};

}  // namespace Quillmarsh::Shared::Utility
