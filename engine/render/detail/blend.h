#pragma once
// Engine-internal: "over" blending of a colour with a coverage into one 8-bit pixel, and the pixel
// span of a rectangle, for the 2D drawing into render targets.

#include <algorithm>
#include <cmath>

#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace engine::detail {

// Draws `src` over `dst` at opacity src.a x coverage (coverage in [0, 1]).
inline void blendOver(Color32& dst, const Color& src, float coverage) {
    const float a = mathf::clamp01(src.a * coverage);
    if (a <= 0.0f) return;
    const Color d = dst.toColor();
    const float keep = 1.0f - a;
    dst = Color(src.r * a + d.r * keep, src.g * a + d.g * keep, src.b * a + d.b * keep, a + d.a * keep).toColor32();
}

// The pixels whose centres lie in `rect`, clipped to a width x height target: [x0, x1) x [y0, y1).
// Empty (x0 >= x1 or y0 >= y1) for a rectangle that is not finite or lies outside.
struct PixelSpan {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};
inline PixelSpan pixelSpan(const Rect& rect, int width, int height) {
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return {};
    // Clamped before rounding, so a huge rectangle cannot overflow the conversion.
    auto edge = [](float v, int limit) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, float(limit)))); };
    return {edge(rect.x, width), edge(rect.y, height), edge(rect.xMax(), width), edge(rect.yMax(), height)};
}

}  // namespace engine::detail
