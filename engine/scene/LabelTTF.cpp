/*
 * Keeps a text with its font, size, box and alignment, and rasterises them into one texture that
 * the Sprite base shows. A setter that changes a value rasterises the whole picture again at once,
 * so several changes in a row cost as many pictures.
 */
#include "engine/scene/LabelTTF.h"

#include "engine/render/ContentScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontFile, float fontSize,
                           const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    return makeAutoreleased<LabelTTF>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

bool LabelTTF::init(const std::string& text, const std::string& fontFile, float fontSize,
                    const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    // The fields are filled directly and rebuilt once; going through the setters would rasterise
    // for each changed value.
    if (!Sprite::init()) return false;
    m_text = text;
    m_fontFile = fontFile;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    rebuild();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    rebuild();
}

void LabelTTF::setFontSize(float size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    rebuild();
}

void LabelTTF::setFontName(const std::string& fontFile) {
    if (fontFile == m_fontFile) return;
    m_fontFile = fontFile;
    rebuild();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == m_dimensions) return;
    m_dimensions = dimensions;
    rebuild();
}

void LabelTTF::setHorizontalAlignment(TextHAlign align) {
    if (align == m_hAlign) return;
    m_hAlign = align;
    rebuild();
}

void LabelTTF::setVerticalAlignment(TextVAlign align) {
    if (align == m_vAlign) return;
    m_vAlign = align;
    rebuild();
}

void LabelTTF::rebuild() {
    const float scale = contentScaleFactor();
    TextStyle style;
    style.fontFile = m_fontFile;
    // Design units become whole pixels, at least one: size 12 at scale 1.5 gives 18, while 0.3 at
    // scale 1 rounds to 0 and is raised to 1.
    style.pixelSize = std::max(1, int(std::lround(m_fontSize * scale)));
    // A zero dimension stays zero at any scale, so it still asks for a fit to the text.
    style.boxWidth = int(std::lround(m_dimensions.width * scale));
    style.boxHeight = int(std::lround(m_dimensions.height * scale));
    style.hAlign = m_hAlign;
    style.vAlign = m_vAlign;
    Image image = TextRasterizer::instance().render(m_text, style);
    Texture2D* texture =
        image.empty() ? nullptr : Texture2D::create(image.width, image.height, std::move(image.pixels));
    // Null is passed on too; without this call a label whose text became empty would keep its
    // former picture.
    setTexture(texture);
    // An empty label still takes the box it was given.
    if (!texture) setContentSize(m_dimensions);
}

} // namespace engine
