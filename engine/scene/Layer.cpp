/*
 * Ties a layer to the director's touch and back-key dispatchers while it is on the stage, and
 * draws the plain coloured rectangle. The enabled flags hold what the caller asked for, and the
 * handler ids tell what is registered now, with zero for none. A flag set off the stage takes
 * effect in onEnter; onExit removes the handlers but leaves the flags, so a layer that returns is
 * registered again.
 */
#include "engine/scene/Layer.h"

#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/KeypadDispatcher.h"

#include <cmath>

namespace engine {

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

bool Layer::init() {
    setContentSize(Director::instance().winSize());
    return true;
}

void Layer::registerTouch() {
    // Registering twice would lose the first id, and that handler could no longer be removed.
    if (m_touchHandler) return;
    // The callbacks hold a bare pointer to the layer, so the handler must not outlive it.
    TouchCallbacks callbacks{
        [this](const Touch& t) { return onTouchBegan(t); },
        [this](const Touch& t) { onTouchMoved(t); },
        [this](const Touch& t) { onTouchEnded(t); },
        [this](const Touch& t) { onTouchCancelled(t); },
    };
    m_touchHandler = Director::instance().touchDispatcher().addTargetedHandler(
        this, m_touchPriority, m_swallowsTouches, std::move(callbacks));
}

void Layer::unregisterTouch() {
    if (!m_touchHandler) return;
    Director::instance().touchDispatcher().removeHandler(m_touchHandler);
    m_touchHandler = 0;
}

void Layer::registerKeypad() {
    if (m_keypadHandler) return;
    m_keypadHandler =
        Director::instance().keypadDispatcher().addBackHandler(this, [this] { return onKeyBack(); });
}

void Layer::unregisterKeypad() {
    if (!m_keypadHandler) return;
    Director::instance().keypadDispatcher().removeHandler(m_keypadHandler);
    m_keypadHandler = 0;
}

void Layer::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerTouch();
    else
        unregisterTouch();
}

void Layer::setTouchPriority(int priority) {
    m_touchPriority = priority;
    // A live handler is changed in place; otherwise the stored value waits for the next
    // registerTouch.
    if (m_touchHandler) Director::instance().touchDispatcher().setPriority(m_touchHandler, priority);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (m_swallowsTouches == swallows) return;
    m_swallowsTouches = swallows;
    // Swallowing is given to the dispatcher only at registration, so a live handler is removed and
    // added again, under a new id.
    if (m_touchHandler) {
        unregisterTouch();
        registerTouch();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerKeypad();
    else
        unregisterKeypad();
}

void Layer::onEnter() {
    Node::onEnter();
    if (m_touchEnabled) registerTouch();
    if (m_keypadEnabled) registerKeypad();
}

void Layer::onExit() {
    // Undone in the reverse order of onEnter: the handlers go first, then the base leaves the
    // stage.
    unregisterTouch();
    unregisterKeypad();
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return makeAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return makeAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init(const Color4B& color) {
    const Size size = Director::instance().winSize();
    return init(color, size.width, size.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    const uint8_t alpha = displayedOpacity();
    if (alpha == 0) return;
    const Color3B& c = displayedColor();
    // Premultiplied, to match the ONE, ONE_MINUS_SRC_ALPHA blend.
    auto pre = [alpha](uint8_t v) { return static_cast<uint8_t>(v * alpha / 255); };
    // Integer division rounds down: a channel of 200 at alpha 128 becomes 25600 / 255 = 100.
    const Color4B colour{pre(c.r), pre(c.g), pre(c.b), alpha};
    const Size& s = getContentSize();
    auto corner = [&](float x, float y) {
        const Vec2 p = nodeToWorld.apply({x, y});
        return Vertex{p.x, p.y, 0, 0, colour};
    };
    const Quad quad{corner(0, 0), corner(s.width, 0), corner(0, s.height), corner(s.width, s.height)};
    // The determinant is the factor by which the transform scales area: a 10 by 20 layer scaled by
    // 2 and 3 covers 6 * 200 = 1200. It is negative for a mirrored layer, hence the absolute
    // value.
    const float area =
        std::abs((nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c) * s.width * s.height);
    const bool opaque = alpha == 255;
    // At alpha 255 the premultiplied blend keeps nothing of what lies beneath, so turning blending
    // off gives the same pixels; drawsUnblended decides from the area whether to do so.
    list.addQuad(quad, nullptr,
                 opaque && drawsUnblended(area) ? BlendFunc::disabled() : BlendFunc::premultiplied());
    if (opaque) list.markOpaque();
}

} // namespace engine
