#pragma once
// Textures: images that materials sample. Texture2D holds pixels the CPU can read and write;
// RenderTexture is a target that cameras, command buffers and copies draw into. Both are assets.
//
// Texel (0, 0) is the bottom-left corner; rows go up. Texture coordinates (0, 0) and (1, 1) are the
// bottom-left and top-right corners of the image.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

class Texture : public Object {
    ENGINE_CLASS(Texture, Object)
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Bilinear sample with repeating wrap. A texture without texels samples as (0, 0, 0, 0).
    Color sample(Vector2 uv) const;

protected:
    Texture() = default;
    // What samplers read: width() * height() texels, row 0 at the bottom; null when there are none.
    virtual const Color32* sampledTexels() const = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
