#pragma once
// Unit quaternions for rotations. Euler angles are in degrees and apply z about Z, then x about X,
// then y about Y (so euler(x, y, z) == angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward)).

#include <ostream>

#include "engine/math/vector.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion euler(float x, float y, float z);
    static Quaternion euler(Vector3 e) { return euler(e.x, e.y, e.z); }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    // Rotation whose forward is `forward` and whose up is as close to `upwards` as possible. A zero
    // forward gives the identity; a forward parallel to `upwards` picks a stable perpendicular up.
    static Quaternion lookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    static Quaternion inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float angle(Quaternion a, Quaternion b);
    static Quaternion normalize(Quaternion q);
    // Spherical interpolation along the shorter arc; t is clamped to [0, 1].
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    Vector3 eulerAngles() const;  // each angle in [0, 360)
    Quaternion normalized() const { return normalize(*this); }
    void toAngleAxis(float& degrees, Vector3& axis) const;

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Rotations are equal when they differ by less than about 0.16 degrees (q and -q are equal).
    bool operator==(Quaternion o) const { return dot(*this, o) > 1.0f - 1e-6f || dot(*this, o) < -(1.0f - 1e-6f); }
    bool isFinite() const;
};

std::ostream& operator<<(std::ostream& os, Quaternion q);

}  // namespace engine
