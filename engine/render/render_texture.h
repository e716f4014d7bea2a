#pragma once
// Render targets: an RGBA8 colour buffer and, optionally, a 24-bit depth buffer. The buffers are made
// on first use (or by create()), with the colour cleared to (0, 0, 0, 0) and the depth to the far
// plane; release() frees them, and the next use makes them again, cleared.
//
// A size below 1 x 1 or above 16384 x 16384 is bad input: the texture logs an error, stays empty and
// everything that would draw into it or read from it does nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace engine {

// Every format is 8-bit RGBA.
enum class RenderTextureFormat { Default, ARGB32 };

class RenderTexture : public Texture {
    ENGINE_CLASS(RenderTexture, Texture)
public:
    static constexpr int MaxSize = 16384;
    static constexpr uint32_t FarDepth = 0xFFFFFF;  // depth values are 24-bit: 0 near, FarDepth far

    RenderTexture() = default;
    // depth: 0 for no depth buffer; any positive value (16, 24, 32) gives the 24-bit buffer.
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default);
    // A new render texture in the asset store.
    static RenderTexture& make(int width, int height, int depth = 0);

    int depth() const { return depth_; }
    bool hasDepthBuffer() const { return depth_ > 0; }
    RenderTextureFormat format() const { return format_; }
    bool isValidSize() const { return width_ > 0 && height_ > 0; }

    // Makes the buffers; false for an invalid size.
    bool create();
    bool isCreated() const { return !color_.empty(); }
    // Frees the buffers.
    void release();

    // For the renderer and for copies: the buffers, made on demand; empty for an invalid size. Row 0
    // is the bottom row. The depth buffer is empty without depth.
    std::span<Color32> colorBuffer();
    std::span<uint32_t> depthBuffer();
    // Fills the colour and/or depth buffer.
    void clear(bool clearDepth, bool clearColor, Color color, float depth = 1.0f);

    // The target that texture reads (Texture2D::readPixels) and command buffers without a target of
    // their own use; null when none is set.
    static Ref<RenderTexture> active();
    static void setActive(Ref<RenderTexture> target);

    // A pooled texture of this size and depth: a released one is reused (its contents as they were
    // left), else a new one is made. Null, with an error, for an invalid size.
    static Ref<RenderTexture> getTemporary(int width, int height, int depth = 0);
    // Returns a temporary texture to the pool. Releasing one that is not a pooled, taken texture
    // logs a warning and does nothing.
    static void releaseTemporary(Ref<RenderTexture> texture);

protected:
    const Color32* sampledTexels() const override { return color_.empty() ? nullptr : color_.data(); }

private:
    int depth_ = 0;
    RenderTextureFormat format_ = RenderTextureFormat::Default;
    std::vector<Color32> color_;
    std::vector<uint32_t> depthBuffer_;
};

}  // namespace engine
