// Text layout: each paragraph (a run of text between '\n') is broken greedily at spaces into lines
// no wider than the rectangle (a single word that is wider keeps a line of its own); the block of
// lines is as tall as the lines' pitch times their count, less the last line gap, and is placed by the
// style's alignment. Baselines and glyph positions are rounded to whole pixels, so glyphs stay crisp.

#include "engine/render/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/render/detail/blend.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {

constexpr float kMaxPixelSize = 1024;      // larger sizes draw at this size
constexpr size_t kMaxFontBytes = 64u << 20;
constexpr size_t kMaxCachedGlyphs = 4096;  // the cache starts again when full

struct Glyph {
    int width = 0, height = 0;
    int left = 0, top = 0;  // the bitmap's top-left corner from the pen on the baseline, y down
    float advance = 0;
    std::vector<uint8_t> coverage;  // rows from the top
};

// The run's default font.
class DefaultFont : public System {
public:
    std::string path = ENGINE_DEFAULT_FONT;
    Ref<Font> font;
    bool tried = false;
};

// Turns UTF-8 into code points without ever failing: a byte that starts no valid sequence becomes
// U+FFFD and decoding resumes at the next byte. The bytes C3 A9 give (0x03 << 6) | 0x29 = U+00E9,
// while a cut-off E2 82 gives two U+FFFD.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<uint8_t>(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // ok is tested first because extra may be -1, which must not index kLeast.
        ok = ok && cp >= kLeast[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

// The parsed font and its glyph cache. info points into data, so data must stay unchanged for as
// long as info is used.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    // Filled from const methods, so measuring or drawing with one font must not overlap across
    // threads.
    mutable std::unordered_map<uint64_t, Glyph> glyphs;

    float scale(float pixelSize) const { return stbtt_ScaleForPixelHeight(&info, pixelSize); }

    const Glyph& glyph(char32_t cp, float pixelSize) const {
        // Sizes are keyed in quarter pixels: 16 and 16.1 both give 64 and share the glyph made
        // first. The cap of 1024 pixels gives at most 4096, which fits the 20 bits below the code
        // point.
        const auto sizeKey = static_cast<uint64_t>(std::lround(pixelSize * 4));
        const uint64_t key = (static_cast<uint64_t>(cp) << 20) | sizeKey;
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
        // This ends the life of every reference returned earlier, so callers must finish with a
        // glyph before asking for another.
        if (glyphs.size() >= kMaxCachedGlyphs) glyphs.clear();
        Glyph g;
        const float s = scale(pixelSize);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        g.advance = static_cast<float>(advance) * s;
        unsigned char* bitmap =
            stbtt_GetCodepointBitmap(&info, 0, s, static_cast<int>(cp), &g.width, &g.height, &g.left, &g.top);
        // A glyph with nothing to draw, such as a space, is cached as 0 x 0 and keeps its advance.
        if (bitmap && g.width > 0 && g.height > 0)
            g.coverage.assign(bitmap, bitmap + static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
        else
            g.width = g.height = 0;
        stbtt_FreeBitmap(bitmap, nullptr);
        return glyphs.emplace(key, std::move(g)).first->second;
    }

    float width(std::u32string_view line, float pixelSize) const {
        const float s = scale(pixelSize);
        float w = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            // Kerning belongs to a pair, so the first character has none. draw() moves its pen by
            // the same sums, which keeps aligned lines true to this width.
            if (i > 0)
                w += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(line[i - 1]),
                                                                      static_cast<int>(line[i]))) * s;
            w += glyph(line[i], pixelSize).advance;
        }
        return w;
    }

    // Splits text into the lines to draw. An empty paragraph still yields an empty line, so "a\n"
    // gives two lines and blank lines keep their height.
    std::vector<std::u32string> lines(const std::u32string& text, float maxWidth, float pixelSize) const {
        std::vector<std::u32string> out;
        size_t start = 0;
        while (true) {
            const size_t end = std::min(text.find(U'\n', start), text.size());
            std::u32string_view paragraph(text.data() + start, end - start);
            // A width of zero or less turns wrapping off; draw() passes 0 for that.
            if (maxWidth <= 0) {
                out.emplace_back(paragraph);
            } else {
                std::u32string line;
                size_t at = 0;
                while (true) {
                    const size_t space = std::min(paragraph.find(U' ', at), paragraph.size());
                    const std::u32string_view word = paragraph.substr(at, space - at);
                    std::u32string candidate = line;
                    if (at > 0) candidate += U' ';
                    candidate += word;
                    // The whole candidate is measured again, since kerning around the space counts
                    // too. With "aa bb cc" and room for five characters of equal width, "aa bb"
                    // fits, "aa bb cc" does not, and "cc" starts the next line. The space at the
                    // break is dropped.
                    if (!line.empty() && width(candidate, pixelSize) > maxWidth) {
                        out.push_back(std::move(line));
                        line = word;
                    } else {
                        line = std::move(candidate);
                    }
                    if (space >= paragraph.size()) break;
                    at = space + 1;
                }
                out.push_back(std::move(line));
            }
            if (end >= text.size()) break;
            start = end + 1;
        }
        return out;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

Ref<Font> Font::load(const std::string& path) {
    std::string why;
    Ref<Font> font = read(path, why);
    if (!font) Log::error(why);
    return font;
}

Ref<Font> Font::defaultFont() {
    DefaultFont& d = Runtime::current().system<DefaultFont>();
    if (!d.tried) {
        // Set before reading, so a font that fails to load is reported once and not retried on
        // every call until setDefaultPath resets it.
        d.tried = true;
        std::string why;
        d.font = read(d.path, why);
        if (!d.font) Log::error(why + "; text is left out of the picture");
    }
    return d.font;
}

void Font::setDefaultPath(std::string path) {
    DefaultFont& d = Runtime::current().system<DefaultFont>();
    d.path = std::move(path);
    d.font = {};
    d.tried = false;
}

std::string Font::defaultPath() { return Runtime::current().system<DefaultFont>().path; }

float Font::lineHeight(float pixelSize) const {
    // Descent is normally negative, so subtracting it adds the part below the baseline. With
    // ascent 800, descent -200 and gap 90, size 20 has scale 0.02 and a pitch of 21.8.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scale(pixelSize);
}

float Font::lineWidth(std::string_view text, float pixelSize) const {
    if (!std::isfinite(pixelSize) || pixelSize <= 0) return 0;
    // Capped as in draw(), so the measured width matches what is drawn. Line breaks are not split
    // here.
    return impl_->width(decodeUtf8(text), std::min(pixelSize, kMaxPixelSize));
}

void Font::draw(RenderTexture& target, Rect rect, std::string_view text, const TextStyle& style) const {
    const std::span<Color32> out = target.colorBuffer();
    if (out.empty() || text.empty() || !std::isfinite(style.pixelSize) || style.pixelSize <= 0 ||
        !std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return;
    const float size = std::min(style.pixelSize, kMaxPixelSize);
    const Impl& f = *impl_;
    const float s = f.scale(size);
    const float ascent = static_cast<float>(f.ascent) * s;
    const float pitch = lineHeight(size);
    const std::vector<std::u32string> lines = f.lines(decodeUtf8(text), style.wrap ? rect.width : 0, size);
    const float blockHeight = static_cast<float>(lines.size()) * pitch - static_cast<float>(f.lineGap) * s;
    // Rows count upwards, so the top edge is yMax. Alignment 0 puts the block at the top and 1 at
    // the bottom: a block of 40 in a rectangle from 0 to 100 at 0.5 starts at 100 - 30 = 70.
    const float top = rect.yMax() - (rect.height - blockHeight) * mathf::clamp01(style.alignment.y);
    const int width = target.width(), height = target.height();

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u32string& line = lines[i];
        // Far outside the target: nothing of this line shows, and its rows must not overflow.
        const float baselineY = top - ascent - static_cast<float>(i) * pitch;
        if (baselineY < -4 * size || baselineY > static_cast<float>(height) + 4 * size) continue;
        const int baseline = static_cast<int>(std::lround(baselineY));
        float pen = rect.x + (rect.width - f.width(line, size)) * mathf::clamp01(style.alignment.x);
        for (size_t k = 0; k < line.size(); ++k) {
            if (k > 0)
                pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(line[k - 1]),
                                                                        static_cast<int>(line[k]))) * s;
            const Glyph& g = f.glyph(line[k], size);
            // Glyphs well off either side are skipped before rounding to int, but the pen still
            // advances so that later ones land correctly.
            if (pen > static_cast<float>(width) || pen < -static_cast<float>(width) - 4 * size) {
                pen += g.advance;
                continue;
            }
            const int x0 = static_cast<int>(std::lround(pen)) + g.left;
            for (int r = 0; r < g.height; ++r) {
                // Bitmap rows run down while target rows run up. With the baseline at 50 and top
                // -10, row 0 lands on 59 and row 9 on 50, just above the baseline.
                const int y = baseline - g.top - 1 - r;
                if (y < 0 || y >= height) continue;
                Color32* row = out.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
                const uint8_t* cov = g.coverage.data() + static_cast<size_t>(r) * static_cast<size_t>(g.width);
                for (int c = 0; c < g.width; ++c) {
                    const int x = x0 + c;
                    if (x < 0 || x >= width || cov[c] == 0) continue;
                    detail::blendOver(row[x], style.color, static_cast<float>(cov[c]) / 255.0f);
                }
            }
            pen += g.advance;
        }
    }
}

Ref<Font> Font::read(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "Font file '" + path + "' cannot be read";
        return {};
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Font& font = AssetStore::create<Font>();
    font.setName(path);
    Impl& f = *font.impl_;
    // Moved into the font before parsing, because stbtt_InitFont keeps the pointer it is given.
    f.data = std::move(bytes);
    // The size is checked first, so a file too short to hold a font header is never handed to the
    // parser.
    const int offset = f.data.size() < 12 || f.data.size() > kMaxFontBytes ? -1 : stbtt_GetFontOffsetForIndex(f.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) {
        // The asset was created before parsing, so a failed font must be released again.
        AssetStore::release(font);
        why = "Font file '" + path + "' is not a TrueType font";
        return {};
    }
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    return font;
}

}  // namespace engine
