#pragma once
// Text in a TrueType font as a sprite. The size is in design units and rasterised at
// size × content scale pixels, so text stays crisp on any screen. The picture is white
// glyphs tinted by the label's colour. Main thread only.
#include "engine/scene/Sprite.h"
#include "engine/services/TextRasterizer.h"

#include <string>

namespace engine {

class LabelTTF : public Sprite {
  public:
    // `dimensions` (design units) boxes and wraps the text; zero fits the text. A font that
    // cannot be opened gives one warning and an empty label (never null).
    static LabelTTF* create(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions = {}, TextHAlign hAlign = TextHAlign::Left,
                            TextVAlign vAlign = TextVAlign::Top);
    bool init() override { return init("", "", 12); }
    bool init(const std::string& text, const std::string& fontFile, float fontSize,
              const Size& dimensions = {}, TextHAlign hAlign = TextHAlign::Left,
              TextVAlign vAlign = TextVAlign::Top);

    // Each setter rebuilds the picture only when the value changes.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return m_fontFile; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlign align);
    void setVerticalAlignment(TextVAlign align);

  private:
    void rebuild();

    std::string m_text, m_fontFile;
    float m_fontSize = 12;
    Size m_dimensions;
    TextHAlign m_hAlign = TextHAlign::Left;
    TextVAlign m_vAlign = TextVAlign::Top;
};

} // namespace engine
