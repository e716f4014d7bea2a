/*
 * Holds colours as four floats or four bytes and converts between them. Color does its arithmetic
 * channel by channel, alpha included, and leaves the results unclamped, so a sum may pass 1. The
 * limit to 0..1 is applied in toColor32(), which is defined after Color32 because it needs the
 * complete type.
 */
#pragma once
// Linear float colours and 8-bit colours.

#include <cstdint>

#include "engine/math/mathf.h"
#include "engine/math/vector.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Green is 235/255 and blue 4/255, so this differs from a pure (1, 1, 0).
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    static Color lerp(Color x, Color y, float t) {
        t = mathf::clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Alpha is scaled too: white times 0.5 is (0.5, 0.5, 0.5, 0.5).
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    bool operator==(Color o) const { return Vector4(r, g, b, a) == Vector4(o.r, o.g, o.b, o.a); }
    explicit operator Vector4() const { return {r, g, b, a}; }
    Color32 toColor32() const;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

inline Color32 Color::toColor32() const {
    // Clamps before the cast, because a uint8_t cannot hold more than 255: 0.2 becomes 51 and 1.7
    // becomes 255.
    auto q = [](float v) { return static_cast<uint8_t>(mathf::roundToInt(mathf::clamp01(v) * 255.0f)); };
    return {q(r), q(g), q(b), q(a)};
}

}  // namespace engine
