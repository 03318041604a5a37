/*
 * Lays out UTF-8 text with stb_truetype and paints it into a white picture whose alpha is the
 * glyph coverage. render and measure both open the font through face, take line metrics from
 * metrics and add up advances in lineWidth, so an unboxed picture has the size measure reports.
 * render then walks each line again, fetches glyphs from the face's cache and merges them into one
 * coverage buffer. Opened fonts and their glyphs stay in m_faces until closeFonts.
 */
#include "engine/services/TextRasterizer.h"

#include "engine/base/LineBreak.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace engine {
namespace {

// Counted for each face, over all its pixel sizes together.
constexpr size_t kGlyphsKept = 4096;
constexpr int kLargestSide = 8192;

// A glyph's coverage at one size, drawn once and kept: labels redraw the same few characters.
struct Glyph {
    // y grows downwards, so a glyph standing on the baseline has a negative y0: a letter 10 pixels
    // high has y0 = -10 and height 10.
    int x0 = 0, y0 = 0, width = 0, height = 0; // box relative to the pen on the baseline
    std::vector<uint8_t> coverage;
};

// Must not be copied or moved once opened, as info points into bytes. Being a node of a std::map
// keeps it in place while other fonts are added.
struct Face {
    std::string bytes; // stb_truetype reads the file in place
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;    // font units
    std::map<std::pair<int, int>, Glyph> glyphs; // by pixel size and glyph index
};

// Line metrics in pixels, rounded as the desktop's rasterizer rounds them, so a box of text is
// as high on the phone as on the desktop.
struct Metrics {
    float scale = 0;
    int ascent = 0, height = 0, lineSkip = 0;
};

class TrueTypeRasterizer final : public TextRasterizer {
  public:
    Image render(std::string_view utf8, const TextStyle& style) override;
    Extent measure(std::string_view utf8, const std::string& fontFile, int pixelSize) override;
    void closeFonts() override { m_faces.clear(); }

  private:
    Face* face(const std::string& file);
    static Metrics metrics(const Face& face, int pixelSize);
    static int lineWidth(const Face& face, std::string_view line, float scale);
    static const Glyph& glyph(Face& face, int index, int pixelSize, float scale);
    std::map<std::string, Face> m_faces;
    // closeFonts leaves this set alone, so a font that failed once is not tried again by this
    // rasterizer.
    std::set<std::string> m_missing; // fonts already warned about
};

Face* TrueTypeRasterizer::face(const std::string& file) {
    if (auto it = m_faces.find(file); it != m_faces.end()) return &it->second;
    if (m_missing.contains(file)) return nullptr;
    // Fonts come from the game's own pack; the reader trusts their tables.
    auto bytes = FileUtils::instance().getStringFromFile(file);
    if (bytes) {
        // The entry is made before the font is checked, because stbtt_InitFont stores the data
        // pointer and the bytes must already be in their final place. A font that fails is erased
        // again below.
        Face& f = m_faces[file];
        f.bytes = std::move(*bytes); // the font info points into these bytes: they stay here
        const auto* data = reinterpret_cast<const unsigned char*>(f.bytes.data());
        const int offset = stbtt_GetFontOffsetForIndex(data, 0);
        if (offset >= 0 && stbtt_InitFont(&f.info, data, offset)) {
            stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
            return &f;
        }
        m_faces.erase(file);
    }
    ENGINE_LOGW("font %s cannot be opened%s", file.c_str(), bytes ? ": not a TrueType font" : " (not found)");
    m_missing.insert(file);
    return nullptr;
}

Metrics TrueTypeRasterizer::metrics(const Face& face, int pixelSize) {
    Metrics m;
    m.scale = stbtt_ScaleForMappingEmToPixels(&face.info, float(pixelSize));
    m.ascent = int(std::ceil(float(face.ascent) * m.scale));
    // Descent is negative for the part below the baseline, hence the subtraction. For ascent 800,
    // descent -200, gap 100 and an em of 1000 at 24 pixels, the scale is 0.024: ascent 19.2
    // becomes 20, descent -4.8 becomes -4, height is 24 and lineSkip 26.4 becomes 27.
    const int descent = int(std::ceil(float(face.descent) * m.scale));
    m.height = m.ascent - descent;
    m.lineSkip = int(std::ceil(float(face.ascent - face.descent + face.lineGap) * m.scale));
    return m;
}

// Adds up advances and kerning as fractions and rounds once at the end, so rounding errors do not
// grow with the length of the line. An empty line gives 0.
int TrueTypeRasterizer::lineWidth(const Face& face, std::string_view line, float scale) {
    float width = 0;
    int previous = 0;
    for (size_t at = 0; at < line.size();) {
        const auto [code, length] = nextCharacter(line, at);
        at += length;
        const int index = stbtt_FindGlyphIndex(&face.info, int(code));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face.info, index, &advance, &bearing);
        // Kerning belongs to a pair, so the first glyph gets none. Index 0, the font's missing
        // glyph, also counts as no predecessor.
        if (previous) width += float(stbtt_GetGlyphKernAdvance(&face.info, previous, index)) * scale;
        width += float(advance) * scale;
        previous = index;
    }
    return int(std::lround(width));
}

// Returns a cached glyph, drawing it on first use. The reference holds until the next call, which
// may clear the whole cache; a glyph already present never triggers that.
const Glyph& TrueTypeRasterizer::glyph(Face& face, int index, int pixelSize, float scale) {
    // Boxes fitting their text try many sizes: past a few thousand glyphs the cache starts again.
    if (face.glyphs.size() >= kGlyphsKept && !face.glyphs.contains({pixelSize, index})) face.glyphs.clear();
    auto [it, added] = face.glyphs.try_emplace({pixelSize, index});
    Glyph& g = it->second;
    if (added) {
        int x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&face.info, index, scale, scale, &g.x0, &g.y0, &x1, &y1);
        // A space has an empty box. It is cached with no coverage and skips the drawing below,
        // while its advance still moves the pen.
        g.width = std::max(0, x1 - g.x0);
        g.height = std::max(0, y1 - g.y0);
        g.coverage.resize(size_t(g.width) * size_t(g.height));
        if (!g.coverage.empty())
            stbtt_MakeGlyphBitmap(&face.info, g.coverage.data(), g.width, g.height, g.width, scale, scale,
                                  index);
    }
    return g;
}

TextRasterizer::Extent TrueTypeRasterizer::measure(std::string_view utf8, const std::string& fontFile,
                                                   int pixelSize) {
    if (utf8.empty() || pixelSize <= 0) return {};
    Face* f = face(fontFile);
    if (!f) return {};
    const Metrics m = metrics(*f, pixelSize);
    Extent extent;
    int lines = 0;
    // The test is <=, so a trailing '\n' adds an empty line: "a\n" counts as two. Height is then
    // one full line plus one lineSkip for each further line.
    for (size_t start = 0; start <= utf8.size(); ++lines) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        extent.width = std::max(extent.width, lineWidth(*f, utf8.substr(start, end - start), m.scale));
        start = end + 1;
    }
    extent.height = m.height + (lines - 1) * m.lineSkip;
    return extent;
}

Image TrueTypeRasterizer::render(std::string_view utf8, const TextStyle& style) {
    if (utf8.empty() || style.pixelSize <= 0) return {};
    Face* f = face(style.fontFile);
    if (!f) return {};
    const Metrics m = metrics(*f, style.pixelSize);
    std::vector<std::string> lines;
    if (style.boxWidth > 0)
        lines = breakLines(utf8, style.boxWidth,
                           [&](std::string_view piece) { return lineWidth(*f, piece, m.scale); });
    else
        for (size_t start = 0; start <= utf8.size();) {
            // npos is the largest size_t, so min turns "no more breaks" into the end of the text.
            // The splitting matches measure.
            size_t end = std::min(utf8.find('\n', start), utf8.size());
            lines.emplace_back(utf8.substr(start, end - start));
            start = end + 1;
        }
    // Kept for each line, since centring and right alignment need the line's own width and not the
    // widest one.
    std::vector<int> widths;
    int textW = 0;
    for (const std::string& line : lines)
        textW = std::max(textW, widths.emplace_back(lineWidth(*f, line, m.scale)));
    const int textH = m.height + (int(lines.size()) - 1) * m.lineSkip;
    // Text such as a lone '\n' has no width and gives an empty picture; with a box width set, a
    // clear picture of the box is made instead.
    if (textW <= 0 && style.boxWidth <= 0) return {}; // text of no visible width
    const int boxW = style.boxWidth > 0 ? style.boxWidth : textW;
    const int boxH = style.boxHeight > 0 ? style.boxHeight : textH;
    // A texture no GPU takes (a box or a text gone wrong) is refused rather than allocated.
    if (boxW > kLargestSide || boxH > kLargestSide) {
        ENGINE_LOGW("text picture of %d x %d pixels refused (at most %d a side)", boxW, boxH, kLargestSide);
        return {};
    }

    // Relies on the order of the values in TextHAlign and TextVAlign. Content larger than the room
    // gives a negative start: 140 in 100 begins at -20 when centred and at -40 at the end, and the
    // clipping below cuts the overhang.
    auto place = [](int room, int content, int where) { // where: 0 start, 1 centre, 2 end
        return where == 0 ? 0 : where == 1 ? (room - content) / 2 : room - content;
    };
    // Coverage first, then white premultiplied pixels: rgb = alpha = coverage.
    std::vector<uint8_t> coverage(size_t(boxW) * size_t(boxH));
    const int top = place(boxH, textH, int(style.vAlign));
    for (size_t i = 0; i < lines.size(); ++i) {
        float pen = float(place(boxW, widths[i], int(style.hAlign)));
        // With top 0, ascent 20 and lineSkip 27, the second line's baseline is at 47.
        const int baseline = top + int(i) * m.lineSkip + m.ascent;
        int previous = 0;
        for (size_t at = 0; at < lines[i].size();) {
            const auto [code, length] = nextCharacter(lines[i], at);
            at += length;
            const int index = stbtt_FindGlyphIndex(&f->info, int(code));
            if (previous) pen += float(stbtt_GetGlyphKernAdvance(&f->info, previous, index)) * m.scale;
            previous = index;
            const Glyph& g = glyph(*f, index, style.pixelSize, m.scale);
            // The pen stays fractional and is rounded for each glyph on its own, which keeps
            // spacing close to the measured width. A glyph at gx = -3 starts with its column 3.
            const int gx = int(std::lround(pen)) + g.x0, gy = baseline + g.y0;
            // What does not fit the box is clipped.
            for (int y = std::max(0, -gy); y < g.height && gy + y < boxH; ++y)
                for (int x = std::max(0, -gx); x < g.width && gx + x < boxW; ++x) {
                    uint8_t& out = coverage[size_t(gy + y) * size_t(boxW) + size_t(gx + x)];
                    // Boxes of neighbouring glyphs can overlap. Taking the larger value keeps an
                    // empty corner of one from wiping out ink of the other, and cannot overflow as
                    // a sum could.
                    out = std::max(out, g.coverage[size_t(y) * size_t(g.width) + size_t(x)]);
                }
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&f->info, index, &advance, &bearing);
            // Advances after drawing, in the same order of kerning and advance as lineWidth, so
            // the line ends where its width said.
            pen += float(advance) * m.scale;
        }
    }
    Image image{boxW, boxH, {}};
    image.pixels.reserve(coverage.size() * 4);
    for (uint8_t a : coverage)
        image.pixels.insert(image.pixels.end(), {a, a, a, a});
    return image;
}

} // namespace

// Each rasterizer made here has its own open fonts, glyph caches and record of failed fonts, apart
// from the shared one below.
std::unique_ptr<TextRasterizer> makeTrueTypeRasterizer() {
    return std::make_unique<TrueTypeRasterizer>();
}

TextRasterizer& TextRasterizer::instance() {
    // Built on the first call and kept until the program ends.
    static const std::unique_ptr<TextRasterizer> rasterizer = makeTrueTypeRasterizer();
    return *rasterizer;
}

} // namespace engine
