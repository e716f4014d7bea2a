// Fonts: text drawn into targets where its style places it, broken into lines to fit, and the run's
// default font, which leaves text out with one error when its file is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/render_texture.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Draws white text into black targets and judges it by the rectangle of pixels that are no longer
// black. A test makes a target, draws with a style, and reduces the result to a Box to compare
// with the font's own metrics or with the rectangle it asked for. Rows count upwards, so y1 is the
// top of the text. The last test leaves drawing aside and checks how a default font that cannot be
// loaded is reported.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive; x1 < 0 when nothing is lit
    bool empty() const { return x1 < 0; }
};

class FontTest : public testing_support::EngineTest {
protected:
    RenderTexture& blackTarget(int w, int h) {
        RenderTexture& t = RenderTexture::make(w, h);
        t.clear(false, true, Color::black());
        return t;
    }
    // The bounds of the pixels that are not black.
    static Box lit(RenderTexture& t) {
        Box b;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                const Color32 c = t.colorBuffer()[static_cast<size_t>(y * t.width() + x)];
                // Any channel above zero counts, so the faint pixels at a glyph's edge widen the
                // box too.
                if (c.r == 0 && c.g == 0 && c.b == 0) continue;
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
        return b;
    }
    // Alignment (0, 0) is the upper left corner and (1, 1) the lower right. Wrapping keeps its
    // default, so a test that wants one long line has to switch it off.
    static TextStyle style(float size, Vector2 alignment = {0, 0}) {
        TextStyle s;
        s.pixelSize = size;
        s.color = Color::white();
        s.alignment = alignment;
        return s;
    }
};

TEST_F(FontTest, TheDefaultFontDrawsTextWhereTheAlignmentPlacesItInItsRectangle) {
    const Ref<Font> font = Font::defaultFont();
    ASSERT_TRUE(font) << "the set-up installs " << Font::defaultPath();
    struct Case {
        const char* what;
        Vector2 alignment;
    };
    const Case cases[] = {{"upper left", {0, 0}},   {"middle centre", {0.5f, 0.5f}}, {"lower right", {1, 1}},
                          {"upper right", {1, 0}}, {"lower left", {0, 1}}};
    const Rect rect{20, 10, 160, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderTexture& t = blackTarget(200, 80);
        font->draw(t, rect, "Zombie", style(20, c.alignment));
        const Box b = lit(t);
        ASSERT_FALSE(b.empty());
        const float width = font->lineWidth("Zombie", 20);
        EXPECT_NEAR(b.x1 - b.x0 + 1, width, 4);
        // The free space beside the text is shared out by the alignment: none on the left at 0,
        // half at 0.5, all of it at 1.
        EXPECT_NEAR(b.x0, rect.x + (rect.width - width) * c.alignment.x, 3);
        // The glyphs' ink lies inside the line box, which the alignment places top to bottom.
        const float boxTop = rect.yMax() - (rect.height - 20) * c.alignment.y;
        // The rectangle spans y = 10 to 70, so a line box of 20 has its top at 70 for the upper
        // cases, 50 for the middle and 30 for the lower.
        EXPECT_LE(b.y1, boxTop);
        EXPECT_GE(b.y0, boxTop - 20 - 1);
        // The corner pixel is outside the rectangle and must still hold the opaque black of the
        // clear.
        EXPECT_EQ(t.colorBuffer()[0], (Color32{0, 0, 0, 255}));
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(FontTest, LongTextBreaksAtSpacesToFitItsWidthAndNewlinesAlwaysBreak) {
    const Ref<Font> font = Font::defaultFont();
    ASSERT_TRUE(font);
    const std::string text = "Kill every zombie, then reach the finish zone.";
    // Far wider than the 120 the text may use, so that a line running past the rectangle shows up
    // instead of being cut off by the target.
    RenderTexture& oneLine = blackTarget(600, 200);
    TextStyle unwrapped = style(16);
    unwrapped.wrap = false;
    font->draw(oneLine, {0, 0, 120, 200}, text, unwrapped);
    RenderTexture& wrapped = blackTarget(600, 200);
    font->draw(wrapped, {0, 0, 120, 200}, text, style(16));
    const Box a = lit(oneLine), b = lit(wrapped);
    EXPECT_GT(a.x1, 300);  // one line runs past the rectangle
    EXPECT_LE(b.x1, 120);
    // From the top of the first line to the foot of the last, n lines cover n - 1 line heights
    // plus the ink of one, so the ratio stays below the number of lines.
    const float lines = static_cast<float>(b.y1 - b.y0) / font->lineHeight(16);
    EXPECT_GE(lines, 2.5f);  // four or five lines
    EXPECT_LE(lines, 5.0f);

    RenderTexture& twoLines = blackTarget(200, 100);
    font->draw(twoLines, {0, 0, 200, 100}, "Paused\nRestart", style(16));
    const Box c = lit(twoLines);
    // Ink taller than one line height shows that the newline began a second line.
    EXPECT_GT(c.y1 - c.y0, font->lineHeight(16));
}

TEST_F(FontTest, BadTextAndSizesDrawSafely) {
    const Ref<Font> font = Font::defaultFont();
    ASSERT_TRUE(font);
    struct Case {
        const char* what;
        std::string text;
        Rect rect;
        float size;
        bool drawsSomething;
    };
    // The last row's rectangle spans y = 540 to 580, above a target 40 high. It lights pixels only
    // if the capped glyph still hangs down more than 500 pixels from the rectangle's top.
    const Case cases[] = {
        {"not UTF-8 draws replacement glyphs", "\xff\xc3(\xe2\x82", {0, 0, 100, 40}, 16, true},
        {"UTF-8", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", {0, 0, 100, 40}, 16, true},
        {"empty", "", {0, 0, 100, 40}, 16, false},
        {"zero size", "text", {0, 0, 100, 40}, 0, false},
        {"not a number", "text", {0, 0, 100, 40}, std::nanf(""), false},
        {"rectangle not finite", "text", {INFINITY, 0, 100, 40}, 16, false},
        {"far outside", "text", {-1e9f, 1e9f, 100, 40}, 16, false},
        {"huge size is capped", "\xe2\x96\x88", {0, 540, 100, 40}, 1e9f, true},  // a full block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderTexture& t = blackTarget(100, 40);
        font->draw(t, c.rect, c.text, style(c.size));
        EXPECT_EQ(!lit(t).empty(), c.drawsSomething);
    }
}

TEST_F(FontTest, AMissingDefaultFontIsOneErrorAndNoFont) {
    Font::setDefaultPath("/nonexistent/fonts/Missing.ttf");
    EXPECT_FALSE(Font::defaultFont());
    EXPECT_FALSE(Font::defaultFont());
    // The second call also finds no font but stays silent, so text drawn every frame would not
    // flood the log.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("Font file '/nonexistent/fonts/Missing.ttf' cannot be read; text is left out"));

    log.clear();
    // A new path is tried afresh and earns an error of its own. This file can be read but is no
    // font, which gives a different message from the missing one.
    Font::setDefaultPath(GAME_TESTDATA_DIR "/engine/build.json");
    EXPECT_FALSE(Font::defaultFont());
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("is not a TrueType font"));
}

}  // namespace
