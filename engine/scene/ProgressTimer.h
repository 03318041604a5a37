#pragma once
// A bar that shows part of a sprite: the visible part grows from the midpoint along the
// axes the change rate names, as the percentage goes from 0 to 100. Main thread only.
#include "engine/render/DrawList.h"
#include "engine/scene/Sprite.h"

#include <optional>

namespace engine {

class ProgressTimer : public Node {
  public:
    // Null with a warning for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    bool init() override { return false; }
    bool init(Sprite* sprite);

    // 0 to 100; values outside are clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    // Where the bar starts, (0, 0) bottom left to (1, 1) top right of the picture.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    // 1 on an axis lets the bar grow along it; 0 keeps the full picture on that axis.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_rate; }
    // Grows from the opposite side of the midpoint.
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return m_reverse; }
    // The sprite shown (its texture, rectangle, flip and colour).
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite.get(); }

    // The visible part in the node's own space, or none at 0 %.
    std::optional<Quad> localQuad() const;

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

  private:
    RefPtr<Sprite> m_sprite;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_rate{1, 1};
    bool m_reverse = false;
};

} // namespace engine
