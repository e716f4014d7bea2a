#pragma once
// The small vector-math library used by data-oriented code: plain float3 and quaternion values and a
// seeded xorshift generator. Unlike the engine's Vector3, equality is exact and safe normalisation
// returns a default only when the squared length is not above the smallest normal float.

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine::vm {

struct float3 {
    float x = 0, y = 0, z = 0;
    constexpr float3() = default;
    constexpr float3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr explicit float3(float s) : x(s), y(s), z(s) {}
    constexpr float3(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr float3 operator-() const { return {-x, -y, -z}; }
    constexpr float3 operator+(float3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr float3 operator-(float3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr float3 operator*(float3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr float3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr float3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr bool operator==(const float3&) const = default;
};
inline constexpr float3 operator*(float s, float3 v) { return v * s; }

struct float4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const float4&) const = default;
};

struct quaternion {
    float4 value{0, 0, 0, 1};
    constexpr quaternion() = default;
    constexpr quaternion(float x, float y, float z, float w) : value{x, y, z, w} {}
    constexpr quaternion(Quaternion q) : value{q.x, q.y, q.z, q.w} {}
    constexpr operator Quaternion() const { return {value.x, value.y, value.z, value.w}; }
    static constexpr quaternion identity() { return {}; }
    constexpr bool operator==(const quaternion&) const = default;
};

inline constexpr float dot(float3 a, float3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr float3 cross(float3 a, float3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline constexpr float lengthsq(float3 v) { return dot(v, v); }
inline float length(float3 v) { return std::sqrt(lengthsq(v)); }
inline float distance(float3 a, float3 b) { return length(a - b); }
inline float3 normalize(float3 v) { return v * (1.0f / std::sqrt(dot(v, v))); }
// v / |v|, or defaultValue when |v|^2 is not above the smallest normal float.
inline float3 normalizesafe(float3 v, float3 defaultValue = {}) {
    const float len = dot(v, v);
    return len > std::numeric_limits<float>::min() ? v * (1.0f / std::sqrt(len)) : defaultValue;
}
inline float3 lerp(float3 a, float3 b, float t) { return a + (b - a) * t; }
inline float3 min(float3 a, float3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
inline float3 max(float3 a, float3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
inline float3 abs(float3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline float3 rotate(quaternion q, float3 v) { return static_cast<Quaternion>(q) * static_cast<Vector3>(v); }
inline quaternion mul(quaternion a, quaternion b) { return static_cast<Quaternion>(a) * static_cast<Quaternion>(b); }

// xorshift32 generator. Draws use the state before it advances; advancing is state ^= state << 13,
// state ^= state >> 17, state ^= state << 5. A zero state would stay zero forever, so the seed must
// not be 0 (a 0 seed is replaced by 1 with an assertion in debug builds).
struct Random {
    uint32_t state = 1;

    constexpr Random() = default;
    explicit Random(uint32_t seed) { initState(seed); }
    void initState(uint32_t seed);

    uint32_t nextState() {
        const uint32_t t = state;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return t;
    }
    // [0, 1): the top 23 bits of the state as the mantissa of a float in [1, 2), minus 1.
    float nextFloat() {
        const uint32_t bits = 0x3f800000u | (nextState() >> 9);
        float f;
        static_assert(sizeof f == sizeof bits);
        __builtin_memcpy(&f, &bits, sizeof f);
        return f - 1.0f;
    }
    float nextFloat(float min, float max) { return nextFloat() * (max - min) + min; }
    float3 nextFloat3() { return {nextFloat(), nextFloat(), nextFloat()}; }
    float3 nextFloat3(float3 min, float3 max) { return nextFloat3() * (max - min) + min; }
    uint32_t nextUInt() { return nextState() - 1u; }
    // [min, max); min when the range is empty.
    int nextInt(int min, int max) {
        if (max <= min) return min;
        const uint64_t range = static_cast<uint32_t>(max - min);
        return static_cast<int>((static_cast<uint64_t>(nextState()) * range) >> 32) + min;
    }
    float3 nextFloat3Direction();
    quaternion nextQuaternionRotation();
};

}  // namespace engine::vm
