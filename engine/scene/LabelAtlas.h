#pragma once
// Text drawn from a character atlas: a picture of equal cells, one per character, in
// character-code order from a start character, row after row. The cell size is given in
// the picture's pixels; on screen a cell is that size / content scale. Characters the
// atlas does not hold leave their cell empty. The picture may be a frame of a packed atlas
// (found as a Sprite finds a picture file). Main thread only.
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/services/SpriteFrame.h"

#include <string>
#include <vector>

namespace engine {

class LabelAtlas : public Node {
  public:
    // Null with a warning when the picture is missing, stored turned, or a cell does not fit it.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int cellWidth,
                              int cellHeight, char startChar);
    bool init() override { return false; }
    bool init(const std::string& text, SpriteFrame* charMap, int cellWidth, int cellHeight, char startChar);

    // Lays out one cell per byte; the content size becomes length × cell width by cell height.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    Texture2D* getTexture() const { return m_texture.get(); }

    // One quad per shown character, in the node's own space.
    const std::vector<Quad>& localQuads() const;

    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

  private:
    void rebuild() const;

    std::string m_text;
    RefPtr<Texture2D> m_texture;
    Rect m_map; // the character picture in the texture, in pixels
    int m_cellWidth = 0, m_cellHeight = 0;
    int m_columns = 0, m_cells = 0;
    unsigned char m_startChar = 0;
    mutable std::vector<Quad> m_quads;
    mutable bool m_dirty = true;
};

} // namespace engine
