/*
 * Turns a string into a row of textured quads cut from a picture laid out as a grid of equal
 * cells. Creation looks the picture up and turns away grids that cannot work, and init then fixes
 * the grid's column and cell counts. A change of text, displayed colour or displayed opacity only
 * sets a dirty flag; the quads are rebuilt when localQuads is next called, which draw does before
 * moving them into world space.
 */
#include "engine/scene/LabelAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/ContentScale.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SpriteFrameCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int cellWidth,
                               int cellHeight, char startChar) {
    SpriteFrame* map = SpriteFrameCache::instance().pictureFrame(charMapFile);
    if (!map) return nullptr;
    const Size size = map->rectInPixels().size;
    // rebuild steps along u for columns and along v for rows, which fits only a picture stored
    // upright.
    if (map->isRotated()) {
        ENGINE_LOGW("atlas \"%s\" is stored turned; no label", charMapFile.c_str());
        return nullptr;
    }
    // A zero cell size would divide by zero in init, and a cell larger than the picture would
    // leave a grid of no cells.
    if (cellWidth <= 0 || cellHeight <= 0 || float(cellWidth) > size.width ||
        float(cellHeight) > size.height) {
        ENGINE_LOGW("atlas \"%s\" (%gx%g) has no room for %dx%d cells; no label", charMapFile.c_str(),
                    size.width, size.height, cellWidth, cellHeight);
        return nullptr;
    }
    return makeAutoreleased<LabelAtlas>(text, map, cellWidth, cellHeight, startChar);
}

bool LabelAtlas::init(const std::string& text, SpriteFrame* charMap, int cellWidth, int cellHeight,
                      char startChar) {
    if (!Node::init() || !charMap) return false;
    m_texture = charMap->texture();
    m_map = charMap->rectInPixels();
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    // Whole cells only: a picture 100 pixels wide with 12-pixel cells has 8 columns, and the last
    // 4 pixels are never shown.
    m_columns = int(m_map.size.width) / cellWidth;
    m_cells = m_columns * (int(m_map.size.height) / cellHeight);
    // Unsigned, as in rebuild, so codes above 127 do not turn negative where char is signed.
    m_startChar = static_cast<unsigned char>(startChar);
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    m_dirty = true;
    const float scale = contentScaleFactor();
    setContentSize({float(text.size()) * float(m_cellWidth) / scale, float(m_cellHeight) / scale});
}

void LabelAtlas::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    m_dirty = true;
}

void LabelAtlas::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    m_dirty = true;
}

const std::vector<Quad>& LabelAtlas::localQuads() const {
    if (m_dirty) rebuild();
    return m_quads;
}

void LabelAtlas::rebuild() const {
    m_dirty = false;
    m_quads.clear();
    const Color3B& c = displayedColor();
    const Color4B colour = premultiplied({c.r, c.g, c.b, displayedOpacity()});
    const float scale = contentScaleFactor();
    const float w = float(m_cellWidth) / scale, h = float(m_cellHeight) / scale;
    const float tw = float(m_texture->pixelsWide()), th = float(m_texture->pixelsHigh());
    for (size_t i = 0; i < m_text.size(); ++i) {
        // With start character '0', '7' is cell 55 - 48 = 7; in a grid of 4 columns that is column
        // 3, row 1, counted from zero.
        const int cell = int(static_cast<unsigned char>(m_text[i])) - int(m_startChar);
        if (cell < 0 || cell >= m_cells) continue;
        const float u0 = (m_map.origin.x + float((cell % m_columns) * m_cellWidth)) / tw;
        const float v0 = (m_map.origin.y + float((cell / m_columns) * m_cellHeight)) / th;
        const float u1 = u0 + float(m_cellWidth) / tw, v1 = v0 + float(m_cellHeight) / th;
        // Placed by the byte's index, not by the quads made so far, so a skipped character leaves
        // a gap. The lower corners take v1 because v grows down the picture while y grows up.
        const float x0 = float(i) * w, x1 = x0 + w;
        m_quads.push_back({{x0, 0, u0, v1, colour},
                           {x1, 0, u1, v1, colour},
                           {x0, h, u0, v0, colour},
                           {x1, h, u1, v0, colour}});
    }
}

void LabelAtlas::draw(DrawList& list, const AffineTransform& t) {
    if (displayedOpacity() == 0) return;
    for (const Quad& q : localQuads())
        list.addQuad(transformed(q, t), m_texture.get(), BlendFunc::premultiplied());
}

} // namespace engine
