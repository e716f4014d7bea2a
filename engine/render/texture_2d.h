#pragma once
// Readable textures: 8-bit RGBA pixels the CPU reads and writes, without mipmaps. Pixel writes
// (setPixel, setPixels, readPixels) change the CPU copy; apply() hands it to samplers. Files and
// bytes in PNG (or another format stb reads) load into them; ".png" assets load as Texture2D.
//
// A size below 1 x 1 or above 16384 x 16384 is bad input: an error is logged and the texture is 0 x 0.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/render/texture.h"

namespace engine {

enum class TextureFormat { RGBA32 };

class Texture2D : public Texture {
    ENGINE_CLASS(Texture2D, Texture)
public:
    static constexpr int MaxSize = 16384;

    Texture2D() = default;
    // Pixels start as (0, 0, 0, 0). mipChain is accepted for familiarity; no mipmaps are made.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
    // A new texture in the asset store.
    static Texture2D& make(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    TextureFormat format() const { return TextureFormat::RGBA32; }
    int mipmapCount() const { return 1; }

    // Pixel access in the CPU copy. Reads outside the texture clamp to the edge (a 0 x 0 texture reads
    // (0, 0, 0, 0)); writes outside are ignored.
    Color getPixel(int x, int y) const;
    Color32 getPixel32(int x, int y) const;
    void setPixel(int x, int y, Color color);
    // All pixels, row by row from the bottom. Setters need exactly width() * height() entries.
    std::vector<Color> getPixels() const;
    void setPixels(std::span<const Color> pixels);
    const std::vector<Color32>& getPixels32() const { return pixels_; }
    void setPixels32(std::span<const Color32> pixels);

    // Copies `source` (pixels, from the bottom-left of the active render target) into this texture with
    // its bottom-left corner at (destX, destY). Parts outside either texture are skipped with a warning.
    // Without an active render target an error is logged and nothing changes.
    void readPixels(Rect source, int destX, int destY, bool recalculateMipMaps = false);
    // Makes the CPU copy what samplers read.
    void apply(bool updateMipmaps = false, bool makeNoLongerReadable = false);

    // The pixels as a PNG file's bytes (empty for a 0 x 0 texture).
    std::vector<uint8_t> encodeToPNG() const;
    // Replaces size and pixels with a decoded image (and applies it); false, with an error and no
    // change, when the bytes are not an image.
    bool loadImage(std::span<const uint8_t> bytes);

protected:
    const Color32* sampledTexels() const override { return applied_.empty() ? nullptr : applied_.data(); }

private:
    std::vector<Color32> pixels_;
    std::vector<Color32> applied_;
};

// Writes bytes to a file, replacing it; false with an error in the log when it cannot be written.
bool writeBytesToFile(const std::string& path, std::span<const uint8_t> bytes);
// Encodes the texture as PNG and writes it.
bool writePng(const Texture2D& texture, const std::string& path);

}  // namespace engine
