/*
 * Samples a texture by blending the four texels around a coordinate, reading them through the
 * subclass's sampledTexels().
 */
#include "engine/render/texture.h"

#include <cmath>

namespace engine {

Color Texture::sample(Vector2 uv) const {
    const Color32* texels = sampledTexels();
    if (!texels || width_ <= 0 || height_ <= 0 || !std::isfinite(uv.x) || !std::isfinite(uv.y))
        return Color(0, 0, 0, 0);
    // Texel centres lie at half steps, hence the 0.5. With width 4 and u = 0, x is -0.5: floor
    // gives -1 and tx 0.5, so the last and first columns mix equally.
    const float x = uv.x * static_cast<float>(width_) - 0.5f;
    const float y = uv.y * static_cast<float>(height_) - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    auto wrap = [](float v, int n) {
        const double m = std::fmod(static_cast<double>(v), static_cast<double>(n));
        int i = static_cast<int>(m);
        // fmod keeps the sign of its input, so -1 with n = 4 stays -1 and becomes 3 here.
        if (i < 0) i += n;
        return i >= n ? 0 : i;
    };
    const int x0 = wrap(fx, width_), x1 = (x0 + 1) % width_;
    const int y0 = wrap(fy, height_), y1 = (y0 + 1) % height_;
    auto at = [&](int px, int py) {
        const Color32& c = texels[static_cast<size_t>(py) * static_cast<size_t>(width_) + static_cast<size_t>(px)];
        return Color(c.r, c.g, c.b, c.a);
    };
    const Color a = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
    const Color b = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
    return (a * (1 - ty) + b * ty) * (1.0f / 255.0f);
}

}  // namespace engine
