#pragma once
// Scalar helpers shared by every facility. Angles are in degrees unless a name says otherwise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
// The smallest positive subnormal float, the usual "epsilon" of game math.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// t such that lerp(a, b, t) == v; 0 when a == b.
inline float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? 1.0f : -1.0f) * maxDelta;
}
// Sign with sign(0) == 1, as game code expects.
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
inline float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}
inline bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Critically damped spring toward target; velocity is carried by the caller. smoothTime is clamped to
// at least 0.0001 so a zero time never divides by zero.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);

// Rounding to the nearest integer, halves to even.
inline float round(float v) { return std::nearbyint(v); }
inline int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int floorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline bool isFinite(float v) { return std::isfinite(v); }

// 2D gradient noise in about [0, 1]; 0.5 on the integer lattice.
float perlinNoise(float x, float y);

}  // namespace engine::mathf
