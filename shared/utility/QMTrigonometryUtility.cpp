/*
 * Measures, turns and snaps directions in a plane, and finds line crossings and distances. The
 * two-component methods hold the arithmetic; many XZ forms drop y through xz, call them and, for a
 * vector result, put a height back through fromXZ. One sign convention ties them together: Angle
 * negates the mathematical angle and RotateTangent negates its argument, so turning a tangent by
 * Angle(tangent, other) points it along other. SnapTangent relies on that pairing, so both signs
 * must change together. No state is kept between calls.
 */
#include "shared/utility/QMTrigonometryUtility.h"

#include <cmath>
#include <limits>

namespace Quillmarsh::Shared::Utility {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kTwoPi = 6.2831855f;

// z takes the place of the plane's y, so clockwise in the XZ forms means turning from +z towards
// +x.
Vector2 xz(Vector3 v) { return {v.x, v.z}; }
Vector3 fromXZ(Vector2 v, float y) { return {v.x, y, v.y}; }

// Safe normalisation of the vector-math library: zero when the squared length is not above the
// smallest normal float.
Vector2 normalizeSafe(Vector2 v) {
    const float sq = v.x * v.x + v.y * v.y;
    // For float, min() is the smallest positive normal value, not the most negative one. A vector
    // of length 1e-20 has a squared length near 1e-40, which is below it, and gives zero.
    return sq > std::numeric_limits<float>::min() ? v * (1.0f / std::sqrt(sq)) : Vector2::zero();
}

}  // namespace

float QMTrigonometryUtility::Angle(Vector2 tangent1, Vector2 tangent2) {
    // Products of two floats are exact in double, which keeps the sign of the cross product
    // reliable for nearly parallel tangents. From (0, 1) to (1, 0), cross is -1 and dot is 0, so
    // atan2 gives -pi/2 and the negation returns +pi/2, a clockwise quarter turn.
    const double cross = double(tangent1.x) * tangent2.y - double(tangent1.y) * tangent2.x;
    const double dot = double(tangent1.x) * tangent2.x + double(tangent1.y) * tangent2.y;
    return static_cast<float>(-std::atan2(cross, dot));
}

float QMTrigonometryUtility::AngleXZ(Vector3 tangent1, Vector3 tangent2) { return Angle(xz(tangent1), xz(tangent2)); }

float QMTrigonometryUtility::AngleClockwise(Vector2 tangent1, Vector2 tangent2) {
    const float cross = tangent1.x * tangent2.y - tangent1.y * tangent2.x;
    const float dot = tangent1.x * tangent2.x + tangent1.y * tangent2.y;
    // atan2 measures counterclockwise, so a positive a is the long way round clockwise. From (1,
    // 0) to (0, 1), a is pi/2 and the result 3 pi/2; in the opposite order a is -pi/2 and the
    // result pi/2.
    const float a = std::atan2(cross, dot);
    // -a of 0 would be -0; adding 0 keeps equal directions at +0.
    return a > 0.0f ? kTwoPi - a : -a + 0.0f;
}

float QMTrigonometryUtility::AngleClockwiseXZ(Vector3 tangent1, Vector3 tangent2) {
    return AngleClockwise(xz(tangent1), xz(tangent2));
}

float QMTrigonometryUtility::Slope(Vector3 position01, Vector3 position02) {
    const float dx = position02.x - position01.x;
    const float dy = position02.y - position01.y;
    const float dz = position02.z - position01.z;
    const float h = std::sqrt(dx * dx + dz * dz);
    // Without this exit a purely vertical pair would divide by zero. Past it h is positive, so the
    // sign of the slope comes from dy alone.
    if (h == 0.0f) return 0.0f;
    return std::atan(dy / h);
}

Vector2 QMTrigonometryUtility::RotateTangent(Vector2 tangent, float radian) {
    // The formula below is the usual counterclockwise rotation, and the negated angle makes it
    // clockwise: (0, 1) turned by pi/2 has c near 0 and s = -1, giving (1, 0).
    const auto c = static_cast<float>(std::cos(-double(radian)));
    const auto s = static_cast<float>(std::sin(-double(radian)));
    return {tangent.x * c - tangent.y * s, tangent.x * s + tangent.y * c};
}

Vector3 QMTrigonometryUtility::RotateTangentXZ(Vector3 tangent, float radian) {
    return fromXZ(RotateTangent(xz(tangent), radian), tangent.y);
}

// Swapping components needs no sine or cosine, so there is no rounding and four turns give back
// the same tangent.
Vector2 QMTrigonometryUtility::RotateTangent90Clockwise(Vector2 tangent) { return {tangent.y, -tangent.x}; }

Vector3 QMTrigonometryUtility::RotateTangent90ClockwiseXZ(Vector3 tangent) { return {tangent.z, tangent.y, -tangent.x}; }

Vector2 QMTrigonometryUtility::SnapTangent(Vector2 tangentSnap, Vector2 tangentFix, float radian) {
    // The step must not be zero, because the division below would then lead to a NaN result.
    const float a = Angle(tangentSnap, tangentFix);
    // nearbyint rounds halves to the even whole number in the default rounding mode.
    const float k = std::nearbyint(a / radian);
    // Turning by the remainder leaves k whole steps between the result and tangentFix. With a step
    // of 90 degrees and a of 100 degrees, k is 1 and the tangent turns 10 degrees clockwise,
    // leaving exactly 90.
    return RotateTangent(tangentSnap, a - k * radian);
}

Vector3 QMTrigonometryUtility::SnapTangentXZ(Vector3 tangentSnap, Vector3 tangentFix, float radian) {
    return fromXZ(SnapTangent(xz(tangentSnap), xz(tangentFix), radian), tangentSnap.y);
}

Vector2 QMTrigonometryUtility::IntersectionPoint(Vector2 position1, Vector2 tangent1, Vector2 position2,
                                                 Vector2 tangent2) {
    const float e = tangent1.x * tangent2.y - tangent1.y * tangent2.x;
    // The determinant grows with both tangent lengths, so the threshold is a pure angle test only
    // for unit tangents; short tangents count as parallel sooner.
    if (std::fabs(e) < 1e-4f) return (position1 + position2) * 0.5f;
    const Vector2 a = position1, b = position1 + tangent1, c = position2, d = position2 + tangent2;
    const float d1 = a.x * b.y - a.y * b.x;
    const float d2 = c.x * d.y - c.y * d.x;
    // Each line is given by two points, and e2 is the determinant e again, computed from their
    // differences. For (0, 0) along (1, 0) and (2, -1) along (0, 1), d1 is 0, d2 is 2 and e2 is 1,
    // so the crossing is (2, 0).
    const float e2 = (a.x - b.x) * (c.y - d.y) - (a.y - b.y) * (c.x - d.x);
    return {(d1 * (c.x - d.x) - (a.x - b.x) * d2) / e2, (d1 * (c.y - d.y) - (a.y - b.y) * d2) / e2};
}

Vector3 QMTrigonometryUtility::IntersectionPointXZ(Vector3 position1, Vector3 tangent1, Vector3 position2,
                                                   Vector3 tangent2) {
    // The height comes from position1 alone; the lines may pass above one another, and position2.y
    // has no effect.
    return fromXZ(IntersectionPoint(xz(position1), xz(tangent1), xz(position2), xz(tangent2)), position1.y);
}

Vector2 QMTrigonometryUtility::DirectionalTangentToPoint(Vector2 fixPoint, Vector2 position, Vector2 tangent) {
    return Vector2::dot(fixPoint - position, tangent) < 0.0f ? -tangent : tangent;
}

Vector3 QMTrigonometryUtility::DirectionalTangentToPointXZ(Vector3 fixPoint, Vector3 position, Vector3 tangent) {
    return Vector2::dot(xz(fixPoint - position), xz(tangent)) < 0.0f ? -tangent : tangent;
}

engine::vm::float3 QMTrigonometryUtility::DirectionalTangentToPoint(engine::vm::float3 fixPoint,
                                                                    engine::vm::float3 position,
                                                                    engine::vm::float3 tangent) {
    // Normalising leaves the sign of the dot product as it is, so it matters only for separations
    // short enough to become zero.
    const engine::vm::float3 direction = engine::vm::normalizesafe(fixPoint - position);
    return engine::vm::dot(direction, tangent) < 0.0f ? -tangent : tangent;
}

Vector2 QMTrigonometryUtility::PerpendicularTangentToPoint(Vector2 fixPoint, Vector2 position, Vector2 tangent) {
    const Vector2 d = fixPoint - position;
    // This cross product equals the dot product of d with the clockwise perpendicular, so a
    // negative value means the other perpendicular faces the point. With tangent (0, 1) and d =
    // (-3, 0) it is -3, and (-1, 0) is returned. A point on the tangent's line gives 0 and the
    // clockwise one.
    if (d.x * tangent.y - tangent.x * d.y < 0.0f) return {-tangent.y, tangent.x};
    return {tangent.y, -tangent.x};
}

Vector3 QMTrigonometryUtility::PerpendicularTangentToPointXZ(Vector3 fixPoint, Vector3 position, Vector3 tangent) {
    const Vector3 d = fixPoint - position;
    if (d.x * tangent.z - tangent.x * d.z < 0.0f) return {-tangent.z, tangent.y, tangent.x};
    return {tangent.z, tangent.y, -tangent.x};
}

float QMTrigonometryUtility::DistanceXZ(Vector3 position01, Vector3 position02) {
    const float dx = position02.x - position01.x;
    const float dz = position02.z - position01.z;
    return std::sqrt(dx * dx + dz * dz);
}

float QMTrigonometryUtility::DirectionalDistance(Vector2 position01, Vector2 tangent01, Vector2 position02) {
    // Only position02 - position01 sets the scale, since the tangent is made unit length: an
    // offset of (3, 2) along (0, 5) gives 2. Points behind position01 give a negative distance.
    return Vector2::dot(position02 - position01, normalizeSafe(tangent01));
}

float QMTrigonometryUtility::DirectionalDistanceXZ(Vector3 position01, Vector3 tangent01, Vector3 position02) {
    // The tangent loses its y before it is normalised, so a sloping tangent still measures full
    // horizontal distance.
    return DirectionalDistance(xz(position01), xz(tangent01), xz(position02));
}

bool QMTrigonometryUtility::IsSameDirection(Vector2 vectorA, Vector2 vectorB) { return Vector2::dot(vectorA, vectorB) > 0.0f; }

bool QMTrigonometryUtility::IsSameDirection(Vector3 vectorA, Vector3 vectorB) { return Vector3::dot(vectorA, vectorB) > 0.0f; }

bool QMTrigonometryUtility::IsSameDirectionXZ(Vector3 vectorA, Vector3 vectorB) {
    // Height is left out on purpose of the sum: (1, -5, 0) and (1, 5, 0) agree here with 1, while
    // the three-component test gets -24.
    return vectorA.x * vectorB.x + vectorA.z * vectorB.z > 0.0f;
}

}  // namespace Quillmarsh::Shared::Utility
