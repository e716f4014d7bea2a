/*
 * Holds small vectors as plain values and gives the float types componentwise arithmetic,
 * approximate comparison and geometric helpers. Operands are passed by value and the binary
 * operators return new vectors, while compound assignment and the mutable index change a vector in
 * place. Equality and magnitude both build on sqrMagnitude, so comparing needs no square root.
 * Conversions that add a component are implicit, and those that drop one must be written out.
 * Clamped interpolation relies on the scalar helpers in mathf, and the integer vectors carry only
 * exact equality.
 */
#pragma once
// Two-, three- and four-component float vectors and integer vectors.
// The world is Y up, Z forward, X right. Equality is approximate: the squared length of the difference
// is below VectorEqualityToleranceSqr. Normalisation of a vector whose length is at most 1e-5 gives the
// zero vector.

#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"

namespace engine {

// Two vectors are equal, and a vector counts as zero, when the squared length of the difference is
// below this: 1e-5 squared, computed in 32-bit floats (the float just below the literal 1e-10f).
inline constexpr float VectorEqualityToleranceSqr = 1e-5f * 1e-5f;

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // There is no range check: 0 is x and any other index, negative ones included, is y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const;

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // No zero check; with IEEE floats, dividing by 0 gives infinities, or NaN for a zero
    // component.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // (0, 0) equals (0.000005, 0), whose squared distance is 2.5e-11, but not (0.00002, 0) at
    // 4e-10. Equality is not transitive, so it doesn't suit hashing or keys. A vector with a NaN
    // or infinite component is unequal even to itself, because the difference is NaN.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < VectorEqualityToleranceSqr; }

    static float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // At t = 1 the result is a + (b - a), which rounding can leave slightly off b.
    static Vector2 lerp(Vector2 a, Vector2 b, float t) { t = mathf::clamp01(t); return a + (b - a) * t; }
    static Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // fmin and fmax return the other operand when one is NaN, so a NaN component survives only if
    // both inputs have it.
    static Vector2 min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
};
// Lets the scalar stand on the left; the member operator covers only v * s.
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected and lies in the z = 0
    // plane.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // Unchecked: 0 is x, 1 is y and everything else is z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Components beyond about 1.8e19 overflow the square to infinity, and magnitude() then returns
    // infinity as well.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const;
    // Explicit because z is lost.
    explicit operator Vector2() const { return {x, y}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // s is a copy, so v /= v.x divides all three components by the original x.
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Absolute tolerance, whatever the size of the operands: vectors shorter than about 1e-5 equal
    // zero(), while large coordinates must match almost exactly because neighbouring floats lie
    // further apart than that.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < VectorEqualityToleranceSqr; }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: cross(right, up) is forward, and swapping the arguments negates it. Parallel
    // or zero inputs give the zero vector.
    static Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 lerp(Vector3 a, Vector3 b, float t) { t = mathf::clamp01(t); return a + (b - a) * t; }
    // Extrapolates outside [0, 1]: from x = 0 to x = 10, t = 1.5 gives 15, where lerp stops at 10.
    static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta);
    // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float angle(Vector3 from, Vector3 to);
    static float signedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 project(Vector3 v, Vector3 onNormal);
    static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal);
    // Needs a unit normal. Direction (1, -1, 0) with normal (0, 1, 0) has dot -1, so twice the
    // normal is added and the result is (1, 1, 0); a normal of length 2 would give (1, 7, 0).
    // Flipping the normal's sign changes nothing.
    static Vector3 reflect(Vector3 direction, Vector3 normal) { return direction - normal * (2.0f * dot(normal, direction)); }
    static Vector3 clampMagnitude(Vector3 v, float maxLength);
    static Vector3 slerp(Vector3 a, Vector3 b, float t);
    // velocity is passed by reference so that it can persist between steps; keep a separate one
    // for each value being smoothed.
    static Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                              float maxSpeed = mathf::Infinity);
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w defaults to 0, so a Vector3 converted implicitly picks up no translation when multiplied
    // by a Matrix4x4. Pass 1 for a point.
    constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Unchecked: any index other than 0, 1 or 2 is w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    // Drops w without dividing by it; Matrix4x4::multiplyPoint is the one that does the projective
    // divide.
    explicit operator Vector3() const { return {x, y, z}; }
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    // w counts like the other components, so the same xyz with w = 0 and w = 1 compares unequal.
    bool operator==(Vector4 o) const { return (*this - o).sqrMagnitude() < VectorEqualityToleranceSqr; }
    static float dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 lerp(Vector4 a, Vector4 b, float t) { t = mathf::clamp01(t); return a + (b - a) * t; }
};

// Equality here is exact and member by member, unlike that of the float vectors, so it is
// transitive and fit for keys.
struct Vector2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};

struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vector3Int&) const = default;
};

std::ostream& operator<<(std::ostream& os, Vector2 v);
std::ostream& operator<<(std::ostream& os, Vector3 v);
std::ostream& operator<<(std::ostream& os, Vector4 v);

}  // namespace engine
