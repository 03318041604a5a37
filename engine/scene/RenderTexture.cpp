/*
 * Records visited nodes into a draw list and renders that list into an off-screen target, whose
 * texture a child sprite shows. begin() opens a capture, visit() only appends to the list, and
 * end() or a clear() during the capture sends it to the renderer through flush(). Calls out of
 * order are logged and ignored.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/ContentScale.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

RenderTexture* RenderTexture::create(float width, float height) {
    return makeAutoreleased<RenderTexture>(width, height);
}

bool RenderTexture::init(float width, float height) {
    if (!Node::init()) return false;
    const float scale = contentScaleFactor();
    // Rounded to whole pixels: a width of 100.3 at scale 2 gives 201.
    const int pw = int(std::lround(width * scale)), ph = int(std::lround(height * scale));
    m_target = RenderTarget::create(pw, ph); // names the bad size itself
    if (!m_target) return false;
    m_size = {width, height};
    m_sprite = Sprite::createWithTexture(m_target->texture());
    // Targets keep row 0 at the top like every texture, so the sprite shows the capture upright.
    addChild(m_sprite.get());
    return true;
}

void RenderTexture::begin() {
    if (m_capturing) {
        ENGINE_LOGW("render texture: begin() inside a capture ignored");
        return;
    }
    m_capture.clear();
    m_capturing = true;
}

void RenderTexture::beginWithClear(const Color4F& colour) {
    // Within a running capture this still clears the picture; begin() then only warns, and the
    // capture goes on.
    clear(colour);
    begin();
}

void RenderTexture::visit(Node* node) {
    if (!m_capturing) {
        ENGINE_LOGW("render texture: visit outside begin()/end() ignored");
        return;
    }
    if (node) node->visit(m_capture, AffineTransform::identity());
}

void RenderTexture::flush() {
    Renderer& renderer = Renderer::instance();
    renderer.beginTarget(m_target.get(), {}, false);
    // Maps the design-unit size onto the whole pixel area of the target, so rounding in init()
    // leaves no uncovered edge.
    renderer.draw(m_capture, {m_size, {0, 0, float(m_target->pixelsWide()), float(m_target->pixelsHigh())}});
    renderer.endTarget();
    m_target->texture()->noteDrawnInto();
    // Emptied so that a capture continuing after clear() does not draw the same nodes twice.
    m_capture.clear();
}

void RenderTexture::end() {
    if (!m_capturing) {
        ENGINE_LOGW("render texture: end() without begin() ignored");
        return;
    }
    flush();
    m_capturing = false;
}

void RenderTexture::clear(const Color4F& colour) {
    // Earlier visits must land before the clear; left in the list, they would be drawn over the
    // new colour by end().
    if (m_capturing) flush();
    Renderer& renderer = Renderer::instance();
    renderer.beginTarget(m_target.get(), colour, true);
    renderer.endTarget();
    m_target->texture()->noteDrawnInto();
}

} // namespace engine
