#pragma once
// A nine-slice picture: the corners keep their size, the edges stretch along one axis and
// the centre along both when the content size (the preferred size) changes. Rectangles are
// in design units measured from the picture's top-left corner. Main thread only.
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/services/SpriteFrame.h"

#include <array>
#include <string>

namespace engine {

class Scale9Sprite : public Node {
  public:
    // `rect`: the part of the picture to use (empty: all of it). `capInsets`: the stretchable
    // centre inside that part (empty: its middle third). Null with a warning for a missing picture.
    static Scale9Sprite* create(const std::string& file, const Rect& rect = {}, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = {});

    Scale9Sprite();
    bool init() override { return false; }
    bool init(SpriteFrame* frame, const Rect& capInsets);

    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    // The picture's own size (the part used), design units.
    Size getOriginalSize() const { return m_frame->rect().size; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return m_capInsets; }

    void setContentSize(const Size& size) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

    // The nine quads in the node's own space, bottom row first, left to right.
    const std::array<Quad, 9>& localQuads() const;

  private:
    void rebuild() const;

    RefPtr<SpriteFrame> m_frame;
    Rect m_capInsets;
    mutable std::array<Quad, 9> m_quads{};
    mutable bool m_dirty = true;
};

} // namespace engine
