/*
 * Draws part of a sprite as one quad, cut from the sprite's own quad so that positions and texture
 * coordinates shrink together. Nothing is cached: localQuad() works out the visible span on each
 * axis from percentage, midpoint and change rate at every call, and draw() transforms the result
 * and adds it to the list. The sprite is held as a source of geometry and look and is not added as
 * a child here.
 */
#include "engine/scene/ProgressTimer.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {
Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
            a.color};
}
// The point (s, t) of the quad, 0..1 from its bottom-left corner, positions and uv alike.
Vertex at(const Quad& q, float s, float t) {
    return lerp(lerp(q.bl, q.br, s), lerp(q.tl, q.tr, s), t);
}
// The visible span [lo, hi] on one axis: `fill` of the whole, grown around the midpoint.
void span(float mid, float rate, float alpha, float& lo, float& hi) {
    // Rate 1 gives a span as wide as alpha, rate 0 one of width 1. With mid 0, rate 1 and alpha
    // 0.25, half is 0.125, and -0.125..0.125 is then shifted to 0..0.25.
    const float half = ((1 - rate) + alpha * rate) * 0.5f;
    lo = mid - half, hi = mid + half;
    // The far edge takes the overhang before the near edge is reset; the other order would lose
    // that width.
    if (lo < 0) hi -= lo, lo = 0;
    if (hi > 1) lo -= hi - 1, hi = 1;
    // Rates are not clamped, and a negative one can make the span wider than 1, so the shift from
    // the right may push lo below 0 again.
    lo = std::max(lo, 0.f);
}
Color4B tinted(Color3B c, uint8_t opacity, Color3B by, uint8_t byOpacity) {
    auto m = [](uint8_t a, uint8_t b) { return uint8_t(a * b / 255); };
    // Premultiplied last, because the alpha to multiply by is the product of both opacities.
    return premultiplied({m(c.r, by.r), m(c.g, by.g), m(c.b, by.b), m(opacity, byOpacity)});
}
} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        ENGINE_LOGW("progress timer without a sprite; none made");
        return nullptr;
    }
    return makeAutoreleased<ProgressTimer>(sprite);
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint({0.5f, 0.5f});
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = {std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_rate = rate;
}

void ProgressTimer::setReverseDirection(bool reverse) {
    m_reverse = reverse;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    // The size is taken once, here; a later change of the sprite's size does not reach this node
    // by itself.
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

std::optional<Quad> ProgressTimer::localQuad() const {
    if (!m_sprite || !m_sprite->getTexture()) return std::nullopt;
    const float alpha = m_percentage / 100.f;
    // Reversing mirrors the midpoint on both axes: (0, 0.5) becomes (1, 0.5), so the bar starts at
    // the right edge.
    const Vec2 mid = m_reverse ? Vec2{1 - m_midpoint.x, 1 - m_midpoint.y} : m_midpoint;
    float x0, x1, y0, y1;
    span(mid.x, m_rate.x, alpha, x0, x1);
    span(mid.y, m_rate.y, alpha, y0, y1);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;

    // Parts of the sprite's own quad, so its rectangle, trim and flip carry over.
    const Quad& s = m_sprite->localQuad();
    const Color4B colour =
        tinted(m_sprite->getColor(), m_sprite->getOpacity(), displayedColor(), displayedOpacity());
    Quad q{at(s, x0, y0), at(s, x1, y0), at(s, x0, y1), at(s, x1, y1)};
    // Replaces the corner colours that lerp() copied from the sprite's quad with the combined
    // tint.
    q.bl.color = q.br.color = q.tl.color = q.tr.color = colour;
    return q;
}

void ProgressTimer::draw(DrawList& list, const AffineTransform& t) {
    auto q = localQuad();
    if (!q || displayedOpacity() == 0) return;
    list.addQuad(transformed(*q, t), m_sprite->getTexture(), m_sprite->getBlendFunc(),
                 m_sprite->drawProgram());
}

} // namespace engine
