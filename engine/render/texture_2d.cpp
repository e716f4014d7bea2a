/*
 * Holds RGBA pixels in two copies: pixels_, which the CPU methods read and write, and applied_,
 * which samplers see. Edits reach samplers only through apply(), which loadImage calls itself.
 * pixels_ holds width times height entries, or none for a 0 x 0 texture, and the index arithmetic
 * depends on that. Rows are stored from the bottom while PNG stores them from the top, so both
 * encoding and decoding flip them. The .png loader joins these parts by reading a file, creating
 * an asset and decoding into it.
 */
#include "engine/render/texture_2d.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <fstream>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/render/render_texture.h"
#include "engine/scene/asset_database.h"

namespace engine {

namespace {
bool validSize(int w, int h) { return w >= 1 && h >= 1 && w <= Texture2D::MaxSize && h <= Texture2D::MaxSize; }

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The texture is created before decoding because loadImage fills an existing object. If decoding
// fails it is released again, so no empty asset stays behind in the store.
Object* loadPng(const std::string& fullPath) {
    std::vector<uint8_t> bytes;
    if (!readFile(fullPath, bytes)) {
        Log::error("Texture '" + fullPath + "' cannot be read");
        return nullptr;
    }
    Texture2D& t = AssetStore::create<Texture2D>();
    t.setName(fullPath);
    if (!t.loadImage(bytes)) {
        AssetStore::release(t);
        return nullptr;
    }
    return &t;
}

// The constant exists for its initialiser, which registers the loader during static
// initialisation, with no explicit call needed.
const bool registered = [] {
    AssetDatabase::registerFileLoader(".png", loadPng);
    return true;
}();
}  // namespace

// A refused size leaves width, height and pixels at their empty defaults, a state the other
// methods handle. A good size fills only the CPU copy, so samplers still find no texels until
// apply().
Texture2D::Texture2D(int width, int height, TextureFormat, bool) {
    if (!validSize(width, height)) {
        Log::error("Texture2D of " + std::to_string(width) + " x " + std::to_string(height) +
                   ": the size must lie in 1 x 1 to 16384 x 16384; the texture stays 0 x 0");
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{0, 0, 0, 0});
}

Texture2D& Texture2D::make(int width, int height, TextureFormat format, bool mipChain) {
    return AssetStore::create<Texture2D>(width, height, format, mipChain);
}

Color32 Texture2D::getPixel32(int x, int y) const {
    // Must come before the clamps: with width 0 the upper bound would be -1, below the lower
    // bound, which std::clamp does not allow.
    if (pixels_.empty()) return Color32{0, 0, 0, 0};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

Color Texture2D::getPixel(int x, int y) const { return getPixel32(x, y).toColor(); }

void Texture2D::setPixel(int x, int y, Color color) {
    // On a 0 x 0 texture each coordinate fails this test, so no separate check for empty pixels is
    // needed.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color.toColor32();
}

std::vector<Color> Texture2D::getPixels() const {
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (const Color32& c : pixels_) out.push_back(c.toColor());
    return out;
}

void Texture2D::setPixels(std::span<const Color> pixels) {
    // Checked before the first write, so a wrong count cannot leave the texture half changed.
    if (pixels.size() != pixels_.size()) {
        Log::error("Texture2D '" + name() + "': " + std::to_string(pixels.size()) + " pixels for " +
                   std::to_string(pixels_.size()) + "; nothing changes");
        return;
    }
    for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = pixels[i].toColor32();
}

void Texture2D::setPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::error("Texture2D '" + name() + "': " + std::to_string(pixels.size()) + " pixels for " +
                   std::to_string(pixels_.size()) + "; nothing changes");
        return;
    }
    pixels_.assign(pixels.begin(), pixels.end());
}

// Copies from the active render target into the CPU copy only; samplers see the result after
// apply().
void Texture2D::readPixels(Rect source, int destX, int destY, bool) {
    RenderTexture* target = RenderTexture::active().get();
    if (!target) {
        Log::error("Texture2D::readPixels: there is no active render target to read");
        return;
    }
    const std::span<Color32> src = target->colorBuffer();
    if (src.empty() || pixels_.empty()) return;
    // Converting NaN or infinity to int is undefined, so such rectangles are turned away before
    // the casts below.
    if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.width) || !std::isfinite(source.height)) {
        Log::error("Texture2D::readPixels: the source rectangle is not finite");
        return;
    }
    // Position and size are floored separately: x = 1.5 with width 2.5 gives start 1 and width 2,
    // so columns 1 and 2 are read. Floor also takes -0.5 to -1, where a plain cast would give 0.
    const int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    const int w = static_cast<int>(std::floor(source.width)), h = static_cast<int>(std::floor(source.height));
    bool clipped = false;
    // A width or height below 1 runs no iterations, so nothing is copied and no warning appears.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int rx = sx + x, ry = sy + y, dx = destX + x, dy = destY + y;
            // Tested per pixel, so the overlapping part is still copied. The flag turns any number
            // of skipped pixels into one warning.
            if (rx < 0 || ry < 0 || rx >= target->width() || ry >= target->height() || dx < 0 || dy < 0 || dx >= width_ ||
                dy >= height_) {
                clipped = true;
                continue;
            }
            // The two images can differ in width, so each index uses its own row length.
            pixels_[static_cast<size_t>(dy) * static_cast<size_t>(width_) + static_cast<size_t>(dx)] =
                src[static_cast<size_t>(ry) * static_cast<size_t>(target->width()) + static_cast<size_t>(rx)];
        }
    if (clipped) Log::warning("Texture2D::readPixels: part of the rectangle lies outside the target or the texture and is skipped");
}

// Copies the whole pixel array, so it is cheaper to call once after a batch of edits than after
// each one.
void Texture2D::apply(bool, bool) { applied_ = pixels_; }

std::vector<uint8_t> Texture2D::encodeToPNG() const {
    std::vector<uint8_t> out;
    if (pixels_.empty()) return out;
    // PNG rows run from the top; ours from the bottom.
    std::vector<uint8_t> rows(pixels_.size() * 4);
    // With height 3, stored row 0 goes to output row 2 and row 2 to output row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&rows[static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) * 4],
                    &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_)], static_cast<size_t>(width_) * 4);
    // stb takes a plain function pointer, so the lambda captures nothing and receives the output
    // vector through the context argument. It appends, so data may arrive in several pieces.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(context);
            const auto* b = static_cast<const uint8_t*>(data);
            o->insert(o->end(), b, b + size);
        },
        &out, width_, height_, 4, rows.data(), width_ * 4);
    return out;
}

bool Texture2D::loadImage(std::span<const uint8_t> bytes) {
    // stb takes the length as an int, so a larger buffer must be refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        Log::error("Texture2D '" + name() + "': no image data");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below can assume
    // four bytes per pixel. The channels variable receives the file's own count and is not used
    // further.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::error("Texture2D '" + name() + "': the bytes are not an image (" + std::string(stbi_failure_reason()) + ")");
        return false;
    }
    // Both failure exits come before any member is assigned, so the old image survives them. The
    // decoded buffer belongs to stb and has to be freed on this path too.
    if (!validSize(w, h)) {
        stbi_image_free(data);
        Log::error("Texture2D '" + name() + "': an image of " + std::to_string(w) + " x " + std::to_string(h) + " is too large");
        return false;
    }
    width_ = w;
    height_ = h;
    pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Flips the rows as encodeToPNG does, so an image that is encoded and loaded again keeps its
    // orientation.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(y) * static_cast<size_t>(w)],
                    data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4, static_cast<size_t>(w) * 4);
    stbi_image_free(data);
    apply();
    return true;
}

bool writeBytesToFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One test covers both a file that did not open and a write that failed, since either leaves
    // the stream in a failed state.
    if (!out) {
        Log::error("Cannot write the file '" + path + "'");
        return false;
    }
    return true;
}

bool writePng(const Texture2D& texture, const std::string& path) {
    const std::vector<uint8_t> png = texture.encodeToPNG();
    // Encoding gives no bytes for a 0 x 0 texture. Stopping here keeps an existing file at the
    // path from being truncated.
    if (png.empty()) {
        Log::error("Cannot write '" + path + "': the texture has no pixels");
        return false;
    }
    return writeBytesToFile(path, png);
}

}  // namespace engine
