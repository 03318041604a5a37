#pragma once
// A window onto a larger container that the finger drags: it follows the finger along
// its direction once the finger moved 7/160 inch, decelerates after release and bounces
// back into range. Drawing is clipped to the window. It listens for touches at its
// priority without swallowing them, so the container's buttons still get theirs.
// Main thread only.
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer {
  public:
    // The finger must travel this far (inches) before the content follows.
    static constexpr float kMoveInch = 7.f / 160.f;
    // Screen density used to turn pixels into inches; desktops report 160 dpi.
    static void setScreenDpi(float dpi);
    static float screenDpi();

    // `container` null: an empty layer. The view size is the window in design units.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ScrollView();
    bool init() override { return init({200, 200}, nullptr); }
    bool init(const Size& viewSize, Node* container);

    void setDirection(ScrollDirection direction) { m_direction = direction; }
    ScrollDirection getDirection() const { return m_direction; }
    // Replaces the container (the old one is removed); its bottom-left corner is the content offset.
    void setContainer(Node* container);
    Node* getContainer() const { return m_container; }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    // The content size is the container's: setting one sets both.
    void setContentSize(const Size& size) override;

    // Moves the container; without bounce it is kept in range. Animated: over 0.15 s.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    // The range of offsets that keep the content covering the window.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }

    void setBounceable(bool bounce) { m_bounceable = bounce; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clip) { m_clipping = clip; }
    bool isClippingToBounds() const { return m_clipping; }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    // Called whenever the content moved.
    void setScrollHandler(std::function<void(ScrollView*)> handler) { m_onScroll = std::move(handler); }

    // The window in world (design) units.
    Rect getViewRect() const;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void visit(DrawList& list, const AffineTransform& parentToWorld) override;

  private:
    void deaccelerate(float dt);
    // Brings an out-of-range container back, animated or at once.
    void relocateContainer(bool animated);
    Vec2 clamped(Vec2 offset) const;
    bool isShownOnStage() const;

    Node* m_container = nullptr; // a child
    Size m_viewSize;
    ScrollDirection m_direction = ScrollDirection::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    bool m_dragging = false;
    bool m_touchMoved = false;
    Vec2 m_touchPoint;
    Vec2 m_scrollDistance;
    std::function<void(ScrollView*)> m_onScroll;
};

} // namespace engine
