#pragma once
// UTF-8 text (Chinese included) to premultiplied RGBA8 pictures, drawn by the tree's own TrueType
// rasterizer (stb_truetype) on every platform, so the desktop lays text out as the phone does.
// Glyphs come out white: a label tints them with its vertex colour. Main thread only.
#include "engine/services/ImageLoader.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextStyle {
    std::string fontFile;            // through FileUtils' search paths, or an absolute path
    int pixelSize = 24;              // glyph size in pixels (design size × content scale)
    int boxWidth = 0, boxHeight = 0; // pixels; 0 fits the text. A width wraps lines at it.
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
};

class TextRasterizer {
  public:
    // The game's rasterizer (the TrueType one).
    static TextRasterizer& instance();
    virtual ~TextRasterizer() = default;

    // The text as a picture; empty for empty text, and empty with one warning per font
    // when the font cannot be opened. Lines break at '\n' and, with a box width, at that width.
    virtual Image render(std::string_view utf8, const TextStyle& style) = 0;
    // The pixel size `render` gives the text without a box (lines at '\n' only); zero for empty
    // text or a font that cannot be opened.
    struct Extent {
        int width = 0, height = 0;
    };
    virtual Extent measure(std::string_view utf8, const std::string& fontFile, int pixelSize) = 0;
    // Closes every open font (they reopen on demand).
    virtual void closeFonts() = 0;
};

// A rasterizer of its own (stb_truetype), fonts read through FileUtils (from the package on a phone).
std::unique_ptr<TextRasterizer> makeTrueTypeRasterizer();

} // namespace engine
