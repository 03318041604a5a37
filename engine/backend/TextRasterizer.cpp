/*
 * Turns UTF-8 text into premultiplied RGBA8 images with SDL_ttf, and measures text without drawing
 * it. Both calls get their face from font(), which starts the library on first use, opens each
 * file once and resizes the open face when another size is asked for. A face therefore has the
 * size of the latest call for its file, so a pointer from font() is good only until the next one.
 * Empty text, a size of 0 or less, or a font that cannot be had gives an empty result.
 */
#include "engine/services/TextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace engine {
namespace {

class SdlTextRasterizer final : public TextRasterizer {
  public:
    ~SdlTextRasterizer() override;
    Image render(std::string_view utf8, const TextStyle& style) override;
    Extent measure(std::string_view utf8, const std::string& fontFile, int pixelSize) override;
    void closeFonts() override;

  private:
    TTF_Font* font(const std::string& file, int pixelSize);
    bool m_initialised = false;
    struct OpenFont {
        TTF_Font* face = nullptr;
        int pixelSize = 0;
    };
    std::map<std::string, OpenFont> m_fonts; // by file
    std::set<std::string> m_missing;         // fonts already warned about
};

SdlTextRasterizer::~SdlTextRasterizer() {
    // Faces must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    closeFonts();
    if (m_initialised) TTF_Quit();
}

// Forgets the open faces but not m_missing: the next text reopens its font, while a file that
// failed before stays refused.
void SdlTextRasterizer::closeFonts() {
    for (auto& [file, font] : m_fonts)
        TTF_CloseFont(font.face);
    m_fonts.clear();
}

TTF_Font* SdlTextRasterizer::font(const std::string& file, int pixelSize) {
    // One face a file, set to the size asked for: a face a size would keep a copy of a large
    // font's tables for every size that texts fitting their boxes try.
    if (auto it = m_fonts.find(file); it != m_fonts.end()) {
        OpenFont& open = it->second;
        if (open.pixelSize != pixelSize) {
            if (TTF_SetFontSize(open.face, pixelSize) != 0) {
                ENGINE_LOGW("font %s cannot take size %d: %s", file.c_str(), pixelSize, TTF_GetError());
                return nullptr;
            }
            open.pixelSize = pixelSize;
        }
        return open.face;
    }
    if (m_missing.contains(file)) return nullptr;
    if (!m_initialised) {
        if (TTF_Init() != 0) {
            ENGINE_LOGW("font engine does not start: %s", TTF_GetError());
            // m_initialised stays false, so text in another font tries TTF_Init again, while this
            // file is given up.
            m_missing.insert(file);
            return nullptr;
        }
        m_initialised = true;
    }
    std::string path = FileUtils::instance().fullPathForFilename(file);
    TTF_Font* opened = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!opened) {
        ENGINE_LOGW("font %s cannot be opened%s%s", file.c_str(), path.empty() ? " (not found)" : ": ",
                    path.empty() ? "" : TTF_GetError());
        m_missing.insert(file);
        return nullptr;
    }
    m_fonts[file] = {opened, pixelSize};
    return opened;
}

// Takes the widest line and the height of all lines, splitting at '\n' only and never wrapping.
// For "ab\n" the loop runs at start 0 and start 3, so a trailing break counts as a second, empty
// line.
TextRasterizer::Extent SdlTextRasterizer::measure(std::string_view utf8, const std::string& fontFile,
                                                  int pixelSize) {
    if (utf8.empty() || pixelSize <= 0) return {};
    TTF_Font* ttf = font(fontFile, pixelSize);
    if (!ttf) return {};
    Extent extent;
    int lines = 0;
    for (size_t start = 0; start <= utf8.size(); ++lines) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string line(utf8.substr(start, end - start));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(ttf, line.c_str(), &w, &h) == 0)
            extent.width = std::max(extent.width, w);
        start = end + 1;
    }
    // The last line takes the full font height and each line above it one line skip: three lines
    // at height 20 and skip 24 give 20 + 2 * 24 = 68.
    extent.height = TTF_FontHeight(ttf) + (lines - 1) * TTF_FontLineSkip(ttf);
    return extent;
}

Image SdlTextRasterizer::render(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty() || style.pixelSize <= 0) return {};
    TTF_Font* ttf = font(style.fontFile, style.pixelSize);
    if (!ttf) return {};

    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string text(utf8);
    TTF_SetFontWrappedAlign(ttf, style.hAlign == TextHAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                 : style.hAlign == TextHAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                     : TTF_WRAPPED_ALIGN_LEFT);
    using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    // White glyphs carry their shape in alpha alone. A boxWidth of 0 wraps only at the line breaks
    // in the text.
    SurfacePtr rendered(TTF_RenderUTF8_Blended_Wrapped(ttf, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                       Uint32(style.boxWidth)),
                        SDL_FreeSurface);
    if (!rendered) return {}; // text of no visible width
    const int textW = rendered->w, textH = rendered->h;
    // A box side of 0 or less takes the size of the rendered text.
    const int boxW = style.boxWidth > 0 ? style.boxWidth : textW;
    const int boxH = style.boxHeight > 0 ? style.boxHeight : textH;
    SurfacePtr box(SDL_CreateRGBSurfaceWithFormat(0, boxW, boxH, 32, SDL_PIXELFORMAT_RGBA32),
                   SDL_FreeSurface);
    if (!box) return {};

    // Room 100 and content 40 give 0, 30 or 60. Content larger than the room gets a negative
    // centre or end offset: room 40 and content 100, centred, start at -30 and lose 30 on both
    // sides.
    auto place = [](int room, int content, int where) { // where: 0 start, 1 centre, 2 end
        return where == 0 ? 0 : where == 1 ? (room - content) / 2 : room - content;
    };
    // The casts rely on both alignment enums counting start, centre and end as 0, 1 and 2.
    SDL_Rect at{place(boxW, textW, int(style.hAlign)), place(boxH, textH, int(style.vAlign)), textW, textH};
    // A plain copy: the box starts transparent and SDL clips what does not fit.
    SDL_SetSurfaceBlendMode(rendered.get(), SDL_BLENDMODE_NONE);
    // Blending would multiply the colour by alpha here, and premultiplyAlpha() below would then do
    // it a second time and darken the glyph edges.
    SDL_BlitSurface(rendered.get(), nullptr, box.get(), &at);
    Image image{boxW, boxH, {}};
    image.pixels.reserve(size_t(boxW) * size_t(boxH) * 4); // appended row by row: no zero-fill first
    for (int y = 0; y < boxH; ++y) {
        // Rows lie pitch bytes apart, which may be more than boxW * 4, so each is copied by
        // itself.
        const auto* row = static_cast<const uint8_t*>(box->pixels) + size_t(y) * size_t(box->pitch);
        image.pixels.insert(image.pixels.end(), row, row + size_t(boxW) * 4);
    }
    premultiplyAlpha(image.pixels.data(), image.pixels.size());
    return image;
}

} // namespace

TextRasterizer& TextRasterizer::instance() {
    static SdlTextRasterizer rasterizer;
    return rasterizer;
}

} // namespace engine
