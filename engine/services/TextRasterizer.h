#pragma once
// UTF-8 text (Chinese included) to premultiplied RGBA8 pictures; the desktop backend draws
// them through SDL2_ttf.
// Glyphs come out white: a label tints them with its vertex colour. Main thread only.
#include "engine/services/ImageLoader.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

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
    static TextRasterizer& instance();
    ~TextRasterizer();

    // The text as a picture; empty for empty text, and empty with one warning per font
    // when the font cannot be opened. Lines break at '\n' and, with a box width, at that width.
    Image render(std::string_view utf8, const TextStyle& style);
    // The pixel size `render` gives the text without a box (lines at '\n' only); zero for empty
    // text or a font that cannot be opened.
    struct Extent {
        int width = 0, height = 0;
    };
    Extent measure(std::string_view utf8, const std::string& fontFile, int pixelSize);
    // Closes every open font (they reopen on demand).
    void closeFonts();

  private:
    TextRasterizer() = default;
    TTF_Font* font(const std::string& file, int pixelSize);
    bool m_initialised = false;
    struct OpenFont {
        TTF_Font* face = nullptr;
        int pixelSize = 0;
    };
    std::map<std::string, OpenFont> m_fonts; // by file
    std::set<std::string> m_missing;         // fonts already warned about
};

} // namespace engine
