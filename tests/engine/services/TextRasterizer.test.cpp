/*
 * Renders short texts with a system font and judges the images by size, by the bounds of their ink
 * and by their colour bytes, not against stored pictures. A helper builds the style, the shared
 * rasterizer returns an image, and another helper reduces it to ink bounds for the alignment
 * checks. The last test compares measured sizes with rendered ones and with SDL_ttf as an
 * independent reference. Tests in the fixture are skipped where the font is not installed.
 */
#include "engine/services/TextRasterizer.h"
#include "engine/render/RenderTestSupport.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A system font with Chinese glyphs (fonts-droid-fallback in the set-up script).
const char* kFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// The box and alignment keep their defaults, so a test sets only what it is about.
TextStyle style(int size) {
    TextStyle s;
    s.fontFile = kFont;
    s.pixelSize = size;
    return s;
}

// Leftmost / topmost / bottommost column or row with ink.
struct Ink {
    // -1 means no ink was found. The right and bottom values are the last inked column and row,
    // not one past them.
    int left = -1, right = -1, top = -1, bottom = -1;
};
// Alpha up to 64 is ignored, so faint smoothed edges do not widen the bounds. Rows are visited
// downwards, so the first inked row is the top and the latest the bottom, while columns need
// comparing: ink at (5,2) and (3,4) gives left 3, right 5, top 2, bottom 4.
Ink inkOf(const Image& image) {
    Ink ink;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[(size_t(y) * image.width + x) * 4 + 3] > 64) {
                if (ink.left < 0 || x < ink.left) ink.left = x;
                if (x > ink.right) ink.right = x;
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
            }
    return ink;
}

class TextRasterizerTest : public ::testing::Test {
  protected:
    // A skip during set-up keeps the test body from running.
    void SetUp() override {
        if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "font missing: " << kFont;
    }
    TextRasterizer& rasterizer() { return TextRasterizer::instance(); }
};

} // namespace

TEST_F(TextRasterizerTest, LatinAndChineseComeOutWhiteAndPremultiplied) {
    for (const char* text : {"Ahoy 42", "海盗战斗"}) {
        SCOPED_TRACE(text);
        Image image = rasterizer().render(text, style(26));
        ASSERT_FALSE(image.empty());
        EXPECT_GE(image.height, 26);
        EXPECT_GE(inkOf(image).left, 0);
        // Four bytes per pixel with alpha last; red and blue are compared with it. The assertion
        // stops at the first wrong pixel instead of reporting thousands.
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            ASSERT_EQ(image.pixels[i], image.pixels[i + 3]); // white glyphs: rgb == alpha
            ASSERT_EQ(image.pixels[i + 2], image.pixels[i + 3]);
        }
    }
    Image bigger = rasterizer().render("Ahoy 42", style(52));
    Image smaller = rasterizer().render("Ahoy 42", style(26));
    // Twice the pixel size should give about twice the width; asking for more than one and a half
    // times leaves room for rounding.
    EXPECT_GT(bigger.width, smaller.width * 3 / 2);
    // Empty text gives an empty image, not a blank one of line height.
    EXPECT_TRUE(rasterizer().render("", style(26)).empty());
}

TEST_F(TextRasterizerTest, BoxWrapsAndAligns) {
    const std::string text = "one two three four five six";
    Image line = rasterizer().render(text, style(20));
    TextStyle boxed = style(20);
    // A third of the unwrapped width needs about three lines, so asking for at least two line
    // heights below is lenient about where words break.
    boxed.boxWidth = line.width / 3;
    Image wrapped = rasterizer().render(text, boxed);
    // The image takes the box's width even where the wrapped lines are shorter.
    EXPECT_EQ(wrapped.width, boxed.boxWidth);
    EXPECT_GE(wrapped.height, line.height * 2);

    TextStyle box = style(20);
    box.boxWidth = 300;
    box.boxHeight = 100;
    Ink ink[3][3];
    // The loop numbers are cast to the alignment enums, so the checks below rely on their order:
    // left, centre, right and top, middle, bottom. Reordering either enum breaks this test.
    for (int h = 0; h < 3; ++h)
        for (int v = 0; v < 3; ++v) {
            box.hAlign = TextHAlign(h);
            box.vAlign = TextVAlign(v);
            Image image = rasterizer().render("Ahoy", box);
            ASSERT_EQ(image.width, 300);
            ASSERT_EQ(image.height, 100);
            ink[h][v] = inkOf(image);
        }
    // Each axis is checked with the other at its first value. The middle of the box is (150, 50);
    // the tolerances allow for blank space around glyphs and above and below the ink in a line.
    EXPECT_LT(ink[0][0].left, 10);
    EXPECT_NEAR((ink[1][0].left + ink[1][0].right) / 2.0, 150, 6);
    EXPECT_GT(ink[2][0].right, 290);
    EXPECT_LT(ink[0][0].top, 15);
    EXPECT_NEAR((ink[0][1].top + ink[0][1].bottom) / 2.0, 50, 8);
    EXPECT_GT(ink[0][2].bottom, 85);
}

TEST_F(TextRasterizerTest, MissingFontsBrokenFontsAndHugeBoxesWarnAndGiveNothing) {
    test::TempDir dir("broken-font");
    const std::string broken = (dir.path / "broken.ttf").string();
    std::ofstream(broken) << "not a font at all";
    test::LogCapture log;
    for (const std::string& file : {std::string("conf/no-such-font.ttf"), broken}) {
        TextStyle s;
        s.fontFile = file;
        // Rendering at two sizes and measuring all fail for the same file, yet only one warning
        // naming it is expected: the failure is reported once per file, not per call or size.
        EXPECT_TRUE(rasterizer().render("Ahoy", s).empty());
        s.pixelSize = 30;
        EXPECT_TRUE(rasterizer().render("Ahoy", s).empty());
        EXPECT_EQ(rasterizer().measure("Ahoy", file, 30).width, 0);
        EXPECT_EQ(log.countContaining(file), 1u);
    }
    // A box no texture can hold gives nothing and says why, instead of asking for gigabytes.
    TextStyle huge = style(20);
    // At four bytes a pixel this box would take 40 GB. Its 10,000,000,000 pixels also exceed a
    // 32-bit int, so a size check cannot multiply the sides as ints.
    huge.boxWidth = 100000;
    huge.boxHeight = 100000;
    EXPECT_TRUE(rasterizer().render("Ahoy", huge).empty());
    EXPECT_EQ(log.countContaining("refused"), 1u);
}

// A label sizes its box by `measure` and then draws: both must agree, and text must take the room
// the hinted FreeType rasterizer (SDL2_ttf) gives it, within hinting's rounding, or the boxes laid
// out for the game's texts overflow.
TEST_F(TextRasterizerTest, MeasureIsThePicturesSizeAndMatchesFreeType) {
    // SDL_ttf must be started before a font is opened, and fonts must be closed before it quits.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (int size : {14, 26, 40}) {
        TTF_Font* reference = TTF_OpenFont(kFont, size);
        ASSERT_TRUE(reference) << TTF_GetError();
        // The lines are listed by hand because TTF_SizeUTF8 measures a single line and does not
        // break at "\n".
        const struct {
            const char* words;
            std::vector<std::string> lines;
        } cases[] = {
            {"Ahoy 42", {"Ahoy 42"}}, {"海盗战斗", {"海盗战斗"}}, {"Two\nlines 海盗", {"Two", "lines 海盗"}}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.words) + " at " + std::to_string(size));
            const auto extent = rasterizer().measure(c.words, kFont, size);
            const Image image = rasterizer().render(c.words, style(size));
            EXPECT_EQ(extent.width, image.width);
            EXPECT_EQ(extent.height, image.height);
            int width = 0;
            for (const std::string& line : c.lines) {
                int w = 0, h = 0;
                ASSERT_EQ(TTF_SizeUTF8(reference, line.c_str(), &w, &h), 0);
                // A text is as wide as its widest line.
                width = std::max(width, w);
            }
            const int lines = int(c.lines.size());
            // The allowance is one pixel plus a twentieth: a reference width of 100 accepts 94 to
            // 106.
            EXPECT_NEAR(extent.width, width, 1 + width / 20);
            // The first line takes the full font height and each further line adds one line skip,
            // so two lines are the height plus one skip.
            EXPECT_NEAR(extent.height, TTF_FontHeight(reference) + (lines - 1) * TTF_FontLineSkip(reference),
                        1);
        }
        TTF_CloseFont(reference);
    }
    TTF_Quit();
}
