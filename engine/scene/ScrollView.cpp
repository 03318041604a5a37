/*
 * Turns touches into positions of one container node and clips drawing to the window. A drag adds
 * each finger step to the container's offset and remembers the last one; release schedules a
 * per-frame callback that replays that step, shrinking it until it is slow or the container is too
 * far out, then has it brought back into range. Drag, glide and bounce all go through
 * setContentOffset, which by default stops the tagged move action before placing the container, so
 * two sources of motion don't fight over its position.
 */
#include "engine/scene/ScrollView.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Marks the container's scroll move, so it can be found or stopped without touching other actions
// running on the container.
constexpr int kScrollActionTag = 0x5C011;
constexpr float kBounceDuration = 0.15f;
// Each frame after release the content keeps this share of its last step...
constexpr float kDeaccelRate = 0.95f;
// ...and stops below this many units a frame.
constexpr float kDeaccelDistance = 1.f;
// How far past its range a flung container may travel before it is brought back.
constexpr float kInsetRatio = 0.2f;
float g_screenDpi = 160;
} // namespace

void ScrollView::setScreenDpi(float dpi) {
    // Written as a negation so that NaN is refused along with zero and negatives: onTouchMoved
    // divides by this value.
    if (!(dpi > 0)) {
        ENGINE_LOGW("screen density %g dpi refused; keeping %g", dpi, g_screenDpi);
        return;
    }
    g_screenDpi = dpi;
}

float ScrollView::screenDpi() {
    return g_screenDpi;
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return makeAutoreleased<ScrollView>(viewSize, container);
}

ScrollView::ScrollView() = default;

bool ScrollView::init(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    m_viewSize = viewSize;
    if (!container) {
        container = Layer::create();
        container->setContentSize(viewSize);
    }
    setContainer(container);
    setTouchEnabled(true);
    setSwallowsTouches(false);
    return true;
}

void ScrollView::setContainer(Node* container) {
    // Ignoring null keeps m_container set once init has given it a value; the offset methods
    // dereference it unchecked.
    if (!container || container == m_container) return;
    if (m_container) removeChild(m_container, true);
    m_container = container;
    container->ignoreAnchorPointForPosition(false);
    container->setAnchorPoint({0, 0});
    addChild(container);
    // Calls the base version, because the override would write the container's own size back to
    // it.
    Layer::setContentSize(container->getContentSize());
    setContentOffset({0, 0});
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
}

void ScrollView::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    if (m_container) m_container->setContentSize(size);
}

Vec2 ScrollView::getContentOffset() const {
    return m_container->getPosition();
}

// The offset that puts the container's far edge on the window's far edge. A 200-unit window over a
// 300-unit container scaled by 2 gives 200 - 600 = -400.
Vec2 ScrollView::minContainerOffset() const {
    const Size& s = m_container->getContentSize();
    return {m_viewSize.width - s.width * m_container->getScaleX(),
            m_viewSize.height - s.height * m_container->getScaleY()};
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    // When the content is smaller than the window the minimum wins: it sits at the top/left.
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // For a 200-unit window over 500 units of content the range is -300 to 0: an offset of 50
    // becomes 0, and -400 becomes -300.
    return {std::max(std::min(offset.x, hi.x), lo.x), std::max(std::min(offset.y, hi.y), lo.y)};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    if (!m_bounceable) offset = clamped(offset);
    // A move still running would overwrite the new position at its next step.
    m_container->stopActionByTag(kScrollActionTag);
    m_container->setPosition(offset);
    if (m_onScroll) m_onScroll(this);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    m_container->stopActionByTag(kScrollActionTag);
    Action* move = MoveTo::create(seconds, offset);
    move->setTag(kScrollActionTag);
    m_container->runAction(move);
    // Tell the listener about every step of the animation, and once more at its end.
    schedule("scrollAnimation", [this](float) {
        if (m_onScroll) m_onScroll(this);
        // The lookup fails both when the move has finished and when setContentOffset stopped it,
        // so the callback ends itself either way.
        if (!m_container->getActionByTag(kScrollActionTag)) unschedule("scrollAnimation");
    });
}

Rect ScrollView::getViewRect() const {
    return nodeToWorldTransform().apply(Rect{{0, 0}, m_viewSize});
}

bool ScrollView::isShownOnStage() const {
    if (!isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    // One finger drags; a hidden view (or one in a hidden layer) takes nothing.
    if (m_dragging || !isShownOnStage() || !getViewRect().containsPoint(touch.getLocation())) return false;
    // A new touch catches content that is still gliding.
    unschedule(&ScrollView::deaccelerate);
    m_touchPoint = convertTouchToNodeSpace(touch);
    m_touchMoved = false;
    m_dragging = true;
    // A drag may end without recording a step, for example with the finger outside the window; it
    // must not glide with the previous drag's speed.
    m_scrollDistance = {};
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    if (!m_dragging) return;
    const Vec2 newPoint = convertTouchToNodeSpace(touch);
    Vec2 move = newPoint - m_touchPoint;
    if (!m_touchMoved) {
        const float along = m_direction == ScrollDirection::Vertical     ? move.y
                            : m_direction == ScrollDirection::Horizontal ? move.x
                                                                         : move.length();
        // Design units to screen pixels to inches.
        const Director& director = Director::instance();
        const float pixelsPerUnit = director.viewport().size.width / director.winSize().width;
        // With 2 pixels per unit at 160 dpi the content starts to follow after 3.5 units (7
        // pixels). m_touchPoint stays at the start until then, so slow, small moves add up.
        if (std::fabs(along) * pixelsPerUnit / g_screenDpi < kMoveInch) return;
        move = {}; // the content starts following from here, without a jump
    }
    m_touchPoint = newPoint;
    m_touchMoved = true;
    // The touch point has already been updated, so a finger that leaves the window and returns
    // moves the content by its latest step, not by the whole detour.
    if (!getViewRect().containsPoint(touch.getLocation())) return;
    if (m_direction == ScrollDirection::Vertical) move.x = 0;
    if (m_direction == ScrollDirection::Horizontal) move.y = 0;
    // Stored after the unused axis is cleared, so the glide keeps to the scroll direction too.
    m_scrollDistance = move;
    setContentOffset(getContentOffset() + move);
}

void ScrollView::onTouchEnded(const Touch&) {
    if (!m_dragging) return;
    if (m_touchMoved) schedule(&ScrollView::deaccelerate);
    m_dragging = false;
    m_touchMoved = false;
}

void ScrollView::onTouchCancelled(const Touch&) {
    m_dragging = false;
    m_touchMoved = false;
}

// Runs once a frame and ignores the elapsed time. A last step of 10 units becomes 9.5, then 9.025,
// and falls below the stopping distance after 45 calls.
void ScrollView::deaccelerate(float) {
    if (m_dragging) {
        unschedule(&ScrollView::deaccelerate);
        return;
    }
    setContentOffset(getContentOffset() + m_scrollDistance);
    m_scrollDistance = m_scrollDistance * kDeaccelRate;

    // With bounce, a 200-unit window lets the container run 40 units past either end; without it
    // there is no slack.
    const Vec2 slack =
        m_bounceable ? Vec2{m_viewSize.width * kInsetRatio, m_viewSize.height * kInsetRatio} : Vec2{};
    const Vec2 maxInset = maxContainerOffset() + slack, minInset = minContainerOffset() - slack;
    const Vec2 at = getContentOffset();
    const bool h = m_direction != ScrollDirection::Vertical, v = m_direction != ScrollDirection::Horizontal;
    const bool slow = std::fabs(m_scrollDistance.x) <= kDeaccelDistance &&
                      std::fabs(m_scrollDistance.y) <= kDeaccelDistance;
    // The comparisons include equality because without bounce the offset is clamped exactly onto
    // the limit and would not pass it.
    const bool outX = h && (at.x >= maxInset.x || at.x <= minInset.x);
    const bool outY = v && (at.y >= maxInset.y || at.y <= minInset.y);
    // A slow stop also needs relocating: the container may have come to rest inside the slack,
    // beyond its real range.
    if (slow || outX || outY) {
        unschedule(&ScrollView::deaccelerate);
        relocateContainer(true);
    }
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 at = getContentOffset();
    Vec2 to = clamped(at);
    // An axis that doesn't scroll keeps its offset, even one outside the range.
    if (m_direction == ScrollDirection::Vertical) to.x = at.x;
    if (m_direction == ScrollDirection::Horizontal) to.y = at.y;
    if (to != at) setContentOffset(to, animated);
}

void ScrollView::visit(DrawList& list, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!m_clipping) {
        Layer::visit(list, parentToWorld);
        return;
    }
    // The window in design units, then in pixels of the frame (y up), where the renderer clips.
    const Rect world = (parentToWorld * nodeToParentTransform()).apply(Rect{{0, 0}, m_viewSize});
    const Director& director = Director::instance();
    const Rect vp = director.viewport();
    const Size design = director.winSize();
    const float sx = vp.size.width / design.width, sy = vp.size.height / design.height;
    // The clip has to enclose the whole visit, children included, and be popped straight after it,
    // or nodes drawn later would be cut to this window.
    list.pushClip({vp.minX() + world.minX() * sx, vp.minY() + world.minY() * sy, world.size.width * sx,
                   world.size.height * sy});
    Layer::visit(list, parentToWorld);
    list.popClip();
}

} // namespace engine
