#pragma once
// The game's standard text: the game font with a dark outline around every glyph, made by
// stamping the text 73 times round a circle under the plain text. Both are put together once
// per text, into one picture on the shared text pages, so a screen of texts draws in a call or two.
// Anchor (0.5, 0.5); the content size is the outlined text's. Main thread only.
#include "engine/render/TexturePages.h"
#include "engine/scene/Node.h"
#include "engine/services/TextRasterizer.h"

#include <string>
#include <string_view>

class MFLabelTTF : public engine::Node {
  public:
    static constexpr const char* kFont = "conf/Lolita-V2.ttf";
    // Text on the cream bubbles and plates, where white fades: dark brown, edged in the cream
    // itself so the glyphs stay crisp.
    static constexpr engine::Color3B kInkOnCream{70, 40, 20};
    static constexpr engine::Color3B kEdgeOnCream{255, 248, 225};

    // Outline black.
    static MFLabelTTF* create(std::string_view text, float size, engine::Color3B colour);
    static MFLabelTTF* createWithOut(std::string_view text, float size, engine::Color3B colour,
                                     engine::Color3B outline);
    // In kInkOnCream edged with kEdgeOnCream.
    static MFLabelTTF* createOnCream(std::string_view text, float size) {
        return createWithOut(text, size, kInkOnCream, kEdgeOnCream);
    }
    using engine::Node::init;
    // `box` and `floor` as setBox takes them, so a boxed text is composed once.
    bool init(std::string_view text, float size, engine::Color3B colour, engine::Color3B outline,
              engine::Size box = {}, float floor = 0) {
        return initWithString(text, size, colour, outline, box, floor);
    }
    bool initWithString(std::string_view text, float size, engine::Color3B colour, engine::Color3B outline,
                        engine::Size box = {}, float floor = 0);

    // Rebuilds with the new text at the stored (whole-number) size.
    void setString(std::string_view text);
    // Rebuilds at `size`; later rebuilds use its whole part.
    void setFontSize(float size);
    const std::string& getString() const { return m_text; }
    int getFontSize() const { return m_fontSize; }
    // The game font in the pack (the desktop host will not start without it).
    static const std::string& fontFile();

    // Keeps the outlined text inside `box` (design units): the font shrinks a point at a time
    // down to `floor` (0: seven tenths of the size), then the text wraps (Chinese by character,
    // other text by word, lines aligned by `align`) and shrinks further only while the lines
    // still do not fit. A zero box lets the text take its natural size again.
    void setBox(engine::Size box, float floor = 0, engine::TextHAlign align = engine::TextHAlign::Center);
    const engine::Size& getBox() const { return m_box; }
    // The size the text is drawn at: the font size, or less where the box asked for it.
    float getDrawnSize() const { return m_drawnSize; }
    // Same as create, then setBox, but composed once.
    static MFLabelTTF* createInBox(std::string_view text, float size, engine::Color3B colour,
                                   engine::Size box, float floor = 0);

    // The text as drawn (with the line breaks the box asked for) and its colour.
    const std::string& getDrawnText() const { return m_drawnText; }
    engine::Color3B getInk() const { return m_colour; }
    // The pages every outlined text is drawn from.
    static engine::TexturePages& pages();

  private:
    void build(float size);
    // The text and size that fit the box, starting from `size`.
    std::string fitToBox(float& size) const;

    int m_fontSize = 0;
    engine::Color3B m_colour;
    engine::Color3B m_outline{0, 0, 0};
    std::string m_text;
    engine::Size m_box;
    float m_floor = 0, m_drawnSize = 0;
    engine::TextHAlign m_align = engine::TextHAlign::Center;
    std::string m_drawnText;
    engine::TexturePages::Slot m_slot; // where the picture lies; freed with the text
};
