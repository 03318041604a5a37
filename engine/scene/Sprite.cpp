/*
 * Shows a sprite frame as one quad kept in the shared quad store. Textures and rectangles are
 * first wrapped in a frame, so each change of picture ends in setSpriteFrame, which sets the
 * content size and marks the quad stale. Flips and colour or opacity updates just mark it stale as
 * well. The quad is rebuilt when localQuad is next asked for it, so several changes between two
 * draws cost one rebuild.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/ContentScale.h"
#include "engine/render/ProgramCache.h"
#include "engine/services/SpriteFrameCache.h"

#include <utility>

namespace engine {

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    // The texture cache has already named the missing file.
    return createWithSpriteFrame(SpriteFrameCache::instance().pictureFrame(file));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, {{0, 0}, texture->contentSize()});
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return texture ? makeAutoreleased<Sprite>(texture, rect) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return frame ? makeAutoreleased<Sprite>(frame) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(name);
    if (!frame) {
        ENGINE_LOGW("sprite frame \"%s\" is not loaded; no sprite", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() : m_slot(SpriteQuads::instance().acquire()) {
    // Set in the body because m_quad is declared before m_slot and would be initialised before the
    // slot is known.
    m_quad = &SpriteQuads::instance().at(m_slot);
    m_drawsSpriteQuad = true;
    setAnchorPoint({0.5f, 0.5f});
}

Sprite::~Sprite() {
    SpriteQuads::instance().release(m_slot);
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::init(Texture2D* texture, const Rect& rect) {
    if (!Node::init()) return false;
    setTexture(texture);
    // setTexture shows the whole texture first; the rectangle then narrows it. Without a texture
    // the call would just log a warning.
    if (texture) setTextureRect(rect);
    return true;
}

bool Sprite::init(SpriteFrame* frame) {
    if (!Node::init() || !frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_frame = frame;
    m_quadDirty = true;
    // The blank and opaque answers belong to the previous frame's rectangle, even if the texture
    // stays the same.
    m_pixelAnswersKnown = false;
    setContentSize(frame ? frame->originalSize() : Size{});
}

void Sprite::setTextureRect(const Rect& rect) {
    Texture2D* texture = getTexture();
    if (!texture) {
        ENGINE_LOGW("setTextureRect on a sprite without a texture ignored");
        return;
    }
    const float scale = contentScaleFactor();
    // Frames are cut in pixels: at a content scale of 2, a 50 x 40 rectangle at (10, 10) becomes
    // 100 x 80 at (20, 20).
    const Rect pixels{rect.origin * scale, rect.size * scale};
    setSpriteFrame(SpriteFrame::create(texture, pixels, false, {}, pixels.size));
}

Rect Sprite::getTextureRect() const {
    return m_frame ? m_frame->rect() : Rect{};
}

void Sprite::setTexture(Texture2D* texture) {
    // Setting the current texture again keeps the rectangle being shown instead of going back to
    // the whole picture.
    if (texture == getTexture()) return;
    setSpriteFrame(texture ? SpriteFrame::createWithTexture(texture) : nullptr);
}

void Sprite::setFlipX(bool flip) {
    if (m_flipX == flip) return;
    m_flipX = flip;
    m_quadDirty = true;
}

void Sprite::setFlipY(bool flip) {
    if (m_flipY == flip) return;
    m_flipY = flip;
    m_quadDirty = true;
}

void Sprite::setProgram(GLProgram* program) {
    // The standard program is kept as "none" so the sprite batches with everything else.
    m_program = program == ProgramCache::instance().defaultTextured() ? nullptr : program;
}

GLProgram* Sprite::getProgram() const {
    return m_program ? m_program.get() : ProgramCache::instance().defaultTextured();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    // The tint is stored in the vertices, so a colour change needs a new quad.
    m_quadDirty = true;
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    m_quadDirty = true;
}

// Needs a frame. The version stored at the end lets pixelAnswersHold notice that the pixels have
// changed since.
void Sprite::askPixels(const Texture2D& texture) {
    m_blank = m_frame->isBlank();
    m_opaque = m_frame->isOpaque();
    m_textureOpaque = texture.isOpaque();
    // A picture kept on the GPU alone (a render target's) may change unseen: asked every time.
    m_pixelAnswersKnown = texture.holdsPixels();
    m_pixelAnswersFor = texture.pixelsVersion();
}

Color4B Sprite::vertexColor() const {
    const Color3B& c = displayedColor();
    return premultiplied({c.r, c.g, c.b, displayedOpacity()});
}

void Sprite::rebuildQuad() const {
    m_quadDirty = false;
    const Color4B colour = vertexColor();
    Quad& quad = *m_quad;
    if (!m_frame) {
        // The slot still holds the last picture's corners, so they are cleared.
        quad = Quad{};
        return;
    }
    // The trimmed picture sits inside the original size, moved by the frame's offset.
    const Rect rect = m_frame->rect();
    const Size original = m_frame->originalSize();
    Vec2 offset = m_frame->offset();
    if (m_flipX) offset.x = -offset.x;
    if (m_flipY) offset.y = -offset.y;
    // A 60 x 40 picture trimmed from 100 x 80 with offset (5, -10) spans x 25 to 85 and y 10 to
    // 50. Flipped in x, the offset becomes -5 and it spans 15 to 75, the mirror image about the
    // centre at 50.
    const float x0 = (original.width - rect.size.width) * 0.5f + offset.x;
    const float y0 = (original.height - rect.size.height) * 0.5f + offset.y;
    const float x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;

    auto uv = m_frame->texCoords(); // bl, br, tl, tr
    // Mirroring swaps texture coordinates, not positions, so bl remains the lower-left corner and
    // tr the upper-right. With both flips the swaps combine into a half turn.
    if (m_flipX) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
    if (m_flipY) std::swap(uv[0], uv[2]), std::swap(uv[1], uv[3]);
    quad.bl = {x0, y0, uv[0].x, uv[0].y, colour};
    quad.br = {x1, y0, uv[1].x, uv[1].y, colour};
    quad.tl = {x0, y1, uv[2].x, uv[2].y, colour};
    quad.tr = {x1, y1, uv[3].x, uv[3].y, colour};
}

} // namespace engine
