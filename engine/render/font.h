#pragma once
// Fonts: TrueType outlines rasterised on the CPU, for text drawn into render targets. Glyphs are
// rasterised on first use at each pixel size and kept, up to a bounded number.
//
// Text is drawn with the run's default font: the file set with setDefaultPath, else DejaVu Sans from
// the system's fonts (Debian's fonts-dejavu-core). A default font file that is missing or is not a
// font is one error in the log for the run, and text is then left out of the picture.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/render/render_texture.h"

namespace engine {

struct TextStyle {
    float pixelSize = 16;  // the height of the font's full line box (ascent to descent), in pixels
    Color color = Color::black();
    // Where the block of lines sits in its rectangle: x 0 left, 0.5 centred, 1 right; y 0 top,
    // 0.5 middle, 1 bottom.
    Vector2 alignment{0, 0};
    bool wrap = true;  // break lines at spaces to fit the rectangle's width
};

class Font : public Object {
    ENGINE_CLASS(Font, Object)
public:
    Font();
    ~Font() override;

    // A new font asset from a TrueType file; null, with an error, when the file cannot be read or is
    // not a font.
    static Ref<Font> load(const std::string& path);
    // The run's default font, loaded on first use; null when its file is missing or not a font.
    static Ref<Font> defaultFont();
    // The file of the run's default font; the next defaultFont() loads it.
    static void setDefaultPath(std::string path);
    static std::string defaultPath();

    float lineHeight(float pixelSize) const;
    // The width of one line of UTF-8 text, in pixels.
    float lineWidth(std::string_view text, float pixelSize) const;

    // Draws UTF-8 text (lines broken at '\n') into the target: the block of lines is placed in `rect`
    // (pixels from the bottom-left corner) as the style aligns it. Text may run past the rectangle;
    // pixels outside the target are skipped. Bytes that are not UTF-8 draw as U+FFFD.
    void draw(RenderTexture& target, Rect rect, std::string_view text, const TextStyle& style) const;

private:
    // The font of a file, or null with the reason in `why`.
    static Ref<Font> read(const std::string& path, std::string& why);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
