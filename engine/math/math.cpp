// Implementations of the vector, quaternion, matrix and geometry helpers.

#include <array>
#include <cmath>

#include "engine/math/geometry.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

namespace mathf {

// Critically damped spring (the closed form of a second-order system with a Taylor-approximated
// exponential), so that the result never overshoots the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // The lower bound keeps omega finite when smoothTime is 0 or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Stands in for exp(-x); at x = 0.2 it gives about 0.819.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring acts on, which caps the speed near maxSpeed. The working
    // target is moved to match, so the real one is kept in originalTarget for the overshoot test.
    change = clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    // With current 0, target 10, velocity 0, smoothTime 1 and deltaTime 0.1: omega is 2, change
    // -10 and temp -2, so output is 10 - 12 * 0.819, about 0.17, and velocity is about 3.28.
    float output = target + (change + temp) * decay;
    // True when the step passed the target from either side. The output then lands on the target
    // and the velocity becomes 0, so the next call starts at rest.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // Restates the target relative to current so the spring takes the turn deltaAngle() gives:
    // from 350 to 10, a delta of 20 makes the target 370. The result is therefore not wrapped to
    // 0..360.
    target = current + deltaAngle(current, target);
    return smoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

namespace {
// Ken Perlin's reference permutation, repeated so that lookups never wrap.
constexpr std::array<uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Perlin's quintic 6t^5 - 15t^4 + 10t^3. Its slope is 0 at t = 0 and t = 1, so neighbouring cells
// join without a visible crease; fade(0.5) is 0.5.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// Dot product of the offset (x, y) with one of eight gradient directions, four diagonal and four
// along the axes, picked by the low three bits of the hash.
float grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
// The mask wraps the index, so 256 reads entry 0 and sums of a table value and a coordinate stay
// in range.
int perm(int i) { return kPermutation[static_cast<size_t>(i & 255)]; }
}  // namespace

float perlinNoise(float x, float y) {
    // Infinity and NaN have no lattice cell, so they get the middle value.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    // Masking wraps negative cells as well: x = -0.25 has floor -1, cell 255 and fraction 0.75.
    // The pattern repeats every 256 units on each axis.
    const int xi = static_cast<int>(static_cast<long long>(fx) & 255);
    const int yi = static_cast<int>(static_cast<long long>(fy) & 255);
    x -= fx;
    y -= fy;
    const float u = fade(x), v = fade(y);
    // Hashes the four corners of the cell; the first letter stands for the x side and the second
    // for the y side. Each corner's gradient is later applied to the offset from that same corner.
    const int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    const int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    const float n = lerpUnclamped(lerpUnclamped(grad(aa, x, y), grad(ba, x - 1, y), u),
                                  lerpUnclamped(grad(ab, x, y - 1), grad(bb, x - 1, y - 1), u), v);
    // Moves the signed noise to 0..1. At whole-number coordinates the nearest corner's offset is
    // zero and the other weights are 0, so the result is exactly 0.5.
    return clamp01(0.5f + 0.5f * n);
}

}  // namespace mathf

// ---- vectors ------------------------------------------------------------------------------------

Vector2 Vector2::normalized() const {
    // Vectors of length 1e-5 or less give exact zero instead of a division by almost nothing.
    // Callers below test for that zero to detect a missing direction.
    const float m = magnitude();
    return m > 1e-5f ? *this / m : Vector2::zero();
}

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3::zero();
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float sq = d.sqrMagnitude();
    // Returning the target itself avoids dividing by a zero distance and stops rounding from
    // leaving a small gap. A negative maxDelta skips the distance test, because its square would
    // look positive, and moves away from the target.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return current + d / std::sqrt(sq) * maxDelta;
}

float Vector3::angle(Vector3 from, Vector3 to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos gives NaN, hence the clamp. The
    // result lies in 0..180 degrees.
    return std::acos(mathf::clamp(dot(from, to) / denom, -1.0f, 1.0f)) * mathf::Rad2Deg;
}

float Vector3::signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float a = angle(from, to);
    // The sign comes from which side of the turn the axis is on: from x to y is 90 about +z and
    // -90 about -z. An axis perpendicular to the cross product gives the positive angle.
    return dot(axis, cross(from, to)) < 0.0f ? -a : a;
}

Vector3 Vector3::project(Vector3 v, Vector3 onNormal) {
    const float sq = onNormal.sqrMagnitude();
    if (sq < mathf::Epsilon) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) onto (0,
    // 2, 0) gives 6 / 4 * 2 = 3 along y.
    return onNormal * (dot(v, onNormal) / sq);
}

// With a near-zero normal project() returns zero, so v comes back unchanged.
Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 planeNormal) { return v - project(v, planeNormal); }

Vector3 Vector3::clampMagnitude(Vector3 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    // The square root is taken only when the vector is too long; (3, 4, 0) limited to 2 becomes
    // (1.2, 1.6, 0).
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

// Turns the direction and blends the length separately: from (1, 0, 0) to (0, 3, 0) at t = 0.5 it
// gives length 2 at 45 degrees.
Vector3 Vector3::slerp(Vector3 a, Vector3 b, float t) {
    t = mathf::clamp01(t);
    const float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-5f || lb < 1e-5f) return lerp(a, b, t);
    const Vector3 na = a / la, nb = b / lb;
    const float ang = angle(na, nb);
    Vector3 axis = cross(na, nb);
    // Parallel and opposite vectors both have no usable axis, so they blend in a straight line;
    // opposite ones pass through or near zero on the way.
    if (axis.sqrMagnitude() < 1e-12f) return lerp(a, b, t);
    return (Quaternion::angleAxis(ang * t, axis) * na) * mathf::lerpUnclamped(la, lb, t);
}

Vector3 Vector3::smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    // Each axis runs its own spring, so maxSpeed limits the axes separately and not the length of
    // the combined velocity.
    return {mathf::smoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            mathf::smoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            mathf::smoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << '(' << v.x << ", " << v.y << ')'; }
std::ostream& operator<<(std::ostream& os, Vector3 v) { return os << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }
std::ostream& operator<<(std::ostream& os, Vector4 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

// ---- quaternions --------------------------------------------------------------------------------

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    // A quaternion stores the half angle: 90 degrees about z becomes (0, 0, 0.7071, 0.7071).
    const float half = degrees * mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float x, float y, float z) {
    // The rightmost factor acts first, so a vector is turned about z, then x, then y.
    // eulerAngles() depends on this order.
    return angleAxis(y, Vector3::up()) * angleAxis(x, Vector3::right()) * angleAxis(z, Vector3::forward());
}

namespace {
Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns r, u, f of a rotation matrix to a quaternion (Shepperd's method).
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch computes the component that is large enough to divide by, then gets the others
    // from sums or differences of mirrored elements. In this branch s is 4w; the identity has
    // trace 3, so s = 4 and w = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::normalize(q);
}
}  // namespace

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 upwards) {
    // Only forward is met exactly. upwards just picks the roll, so it need not be unit length or
    // perpendicular; a zero upwards ends in the parallel case below.
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::cross(upwards, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Forward parallel to up: keep a right vector from the world axes.
        r = Vector3::cross(std::fabs(f.z) < 0.9f ? Vector3::forward() : Vector3::right(), f);
        if (std::fabs(f.z) >= 0.9f) r = -r;
    }
    r = r.normalized();
    // Recomputed from f and r so that the three axes are perpendicular, as fromBasis() needs.
    const Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    // For opposite directions the cross product and 1 + d both vanish, so any axis perpendicular
    // to a has to be chosen. The second cross product covers a lying along the x axis.
    if (d <= -1.0f + 1e-7f) {
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::cross(a, b);
    // The cross product has length sin and 1 + d is 1 + cos, which normalises to the half-angle
    // form without trigonometry. From x to y gives (0, 0, 1, 1), a 90-degree turn about z.
    return normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped and the angle
    // stays within 0..180 degrees.
    const float d = std::min(std::fabs(dot(a, b)), 1.0f);
    // Rotations closer than about 0.16 degrees count as equal, since acos is too coarse near 1.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * mathf::Rad2Deg;
}

Quaternion Quaternion::normalize(Quaternion q) {
    const float m = std::sqrt(dot(q, q));
    // Falls back to the identity for zero, infinite or NaN input, so callers get a usable
    // rotation.
    if (m < mathf::Epsilon || !std::isfinite(m)) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = dot(a, b);
    // Negating b keeps its rotation but picks the shorter of the two arcs.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 3.6 degrees of rotation sin(theta) is too small to divide by accurately, and a
    // normalised straight blend is almost identical.
    if (d > 0.9995f) {
        return normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    // The weights are (1, 0) at t = 0 and (0, 1) at t = 1; values of t outside 0..1 continue along
    // the same arc.
    const float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) { return slerpUnclamped(a, b, mathf::clamp01(t)); }

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = mathf::clamp01(t);
    // Takes the shorter arc as slerpUnclamped() does. The straight blend follows the same path but
    // not at a constant turning speed.
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float a = angle(from, to);
    if (a == 0.0f) return to;
    // Turns the angle limit into a fraction: 30 of 90 degrees is t = 1/3. The early return avoids
    // dividing by 0, and a negative limit turns away from the target.
    return slerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / a));
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // Applies the rotation matrix of the quaternion directly. It expects unit length and does not
    // normalise, and the doubled terms carry the factor 2 of that matrix.
    const float x2 = x * 2, y2 = y * 2, z2 = z * 2;
    const float xx = x * x2, yy = y * y2, zz = z * z2, xy = x * y2, xz = x * z2, yz = y * z2;
    const float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

Vector3 Quaternion::eulerAngles() const {
    // For R = Ry * Rx * Rz: m12 = -sin x, (m02, m22) ~ (sin y, cos y), (m10, m11) ~ (sin z, cos z).
    const Quaternion q = normalize(*this);
    const float m02 = 2 * (q.x * q.z + q.w * q.y), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const float m10 = 2 * (q.x * q.y + q.w * q.z), m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z), m20 = 2 * (q.x * q.z - q.w * q.y);
    const float sx = mathf::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    // Within about 0.26 degrees of x = 90 or -90, y and z turn about the same line and the usual
    // atan2 arguments shrink towards 0. z is then set to 0 and y takes the whole remaining turn.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        // fmod keeps the sign, so -30 becomes 330. Adding 360 to a tiny negative value can round
        // to exactly 360, which the next test brings back to 0.
        if (d < 0) d += 360.0f;
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = normalize(*this);
    degrees = 2.0f * std::acos(mathf::clamp(q.w, -1.0f, 1.0f)) * mathf::Rad2Deg;
    // The length of the vector part, sin of the half angle. Near 0 there is no defined axis, so x
    // is reported with an angle close to 0 or 360.
    const float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    axis = s < 1e-6f ? Vector3::right() : Vector3(q.x / s, q.y / s, q.z / s);
}

bool Quaternion::isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }

std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

// ---- matrices -----------------------------------------------------------------------------------

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    // Needed because a default Matrix4x4 is the identity, as translate() and isIdentity() rely on.
    for (float& v : r.m) v = 0;
    return r;
}

Matrix4x4 Matrix4x4::translate(Vector3 t) {
    Matrix4x4 r;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::rotate(Quaternion q) {
    Matrix4x4 r;
    // The columns of a rotation matrix are the images of the three axes.
    const Vector3 c0 = q * Vector3::right(), c1 = q * Vector3::up(), c2 = q * Vector3::forward();
    r.setColumn(0, {c0, 0});
    r.setColumn(1, {c1, 0});
    r.setColumn(2, {c2, 0});
    return r;
}

Matrix4x4 Matrix4x4::scale(Vector3 s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = rotate(q);
    // Scaling the columns equals translate * rotate * scale, so a point is scaled first. (1, 0, 0)
    // with scale 2, a 90-degree turn about z and translation (5, 0, 0) ends at (5, 2, 0).
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    Matrix4x4 r = zero();
    const float f = 1.0f / std::tan(fovDegrees * mathf::Deg2Rad * 0.5f);
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // The camera looks down -z, and depth ends in -1..1 after division by w = -z. With zNear 1 and
    // zFar 3 the terms are -2 and -3: z = -1 gives -1 / 1 and z = -3 gives 3 / 3. zNear and zFar
    // must differ.
    r(2, 2) = -(zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    // Maps the box to -1..1 on each axis; with left 0 and right 800, x = 0 goes to -1 and 800 to
    // 1. Opposite sides must differ, or the divisions fail.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r = zero();
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            // Row of this matrix times column of o, so the product applies o first.
            for (int k = 0; k < 4; ++k) s += (*this)(rr, k) * o(k, c);
            r(rr, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    // Storage is column by column: row r of column c is m[c * 4 + r], and the translation sits in
    // m[12] to m[14].
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    // The division matters for projection matrices. With w = 0 the point has no finite position,
    // so the undivided values are returned.
    if (r.w != 0.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p) const {
    // Skips the bottom row and the division, so it is exact only for affine matrices such as those
    // from TRS().
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
    // Leaves out the translation, as a direction has no position; scale still changes the length.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) r(a, b) = (*this)(b, a);
    return r;
}

namespace {
// Cofactor expansion of a column-major 4x4 matrix; writes the adjugate into inv and returns the determinant.
float adjugate(const float* a, float* inv) {
    // Reads all of a while writing inv, so the two must not overlap. Entries are grouped by row of
    // the result: 0, 4, 8 and 12 form the first row.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // First row of the adjugate times first column of a, which equals the determinant.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}
}  // namespace

float Matrix4x4::determinant() const {
    float inv[16];
    return adjugate(m, inv);
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    const float det = adjugate(m, r.m);
    // A matrix that cannot be inverted gives the zero matrix, so callers can recognise it.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    // For scale (2, 4, 5) the determinant is 40 and the first adjugate entry 20, giving 0.5.
    const float invDet = 1.0f / det;
    for (float& v : r.m) v *= invDet;
    return r;
}

Quaternion Matrix4x4::rotation() const {
    // Normalising the columns removes scale. The x column is used only when the y column is zero,
    // so mirroring along x does not show in the result.
    const Vector3 r = Vector3(m[0], m[1], m[2]).normalized();
    const Vector3 u = Vector3(m[4], m[5], m[6]).normalized();
    const Vector3 f = Vector3(m[8], m[9], m[10]).normalized();
    if (f.sqrMagnitude() == 0.0f) return Quaternion::identity();
    return Quaternion::lookRotation(f, u.sqrMagnitude() > 0 ? u : Vector3::cross(f, r));
}

Vector3 Matrix4x4::lossyScale() const {
    // Column lengths are never negative, so the sign of a mirrored axis is lost.
    return {Vector3(m[0], m[1], m[2]).magnitude(), Vector3(m[4], m[5], m[6]).magnitude(),
            Vector3(m[8], m[9], m[10]).magnitude()};
}

bool Matrix4x4::isIdentity() const {
    const Matrix4x4 id;
    for (int i = 0; i < 16; ++i)
        if (m[i] != id.m[i]) return false;
    return true;
}

// ---- geometry -----------------------------------------------------------------------------------

Bounds Bounds::transformed(const Matrix4x4& mat) const {
    const Vector3 c = mat.multiplyPoint3x4(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(mat(row, 0)) * extents.x + std::fabs(mat(row, 1)) * extents.y +
                 std::fabs(mat(row, 2)) * extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

std::optional<float> Plane::raycast(const Ray& ray) const {
    const float vdot = Vector3::dot(ray.direction, normal);
    const float ndot = -Vector3::dot(ray.origin, normal) - distance;
    // The ray runs along the plane, or its direction is zero, so there is nothing to divide by.
    if (std::fabs(vdot) < 1e-12f) return std::nullopt;
    const float t = ndot / vdot;
    // A start point on the plane gives t = 0 and counts as no hit. From y = 5 straight down to the
    // plane y = 0, t is -5 / -1 = 5.
    if (t <= 0.0f) return std::nullopt;
    return t;
}

}  // namespace engine
