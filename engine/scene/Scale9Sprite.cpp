/*
 * Draws a sprite frame as a three by three grid whose corners keep their size while the edges and
 * centre stretch to the content size. The factories all end in createWithSpriteFrame(), which
 * gives null for a null frame. Changes of size, insets, displayed colour or opacity just set a
 * dirty flag; localQuads() rebuilds the nine quads when next asked, and draw() goes through it.
 */
#include "engine/scene/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/ContentScale.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SpriteFrameCache.h"

namespace engine {

namespace {
bool isEmpty(const Rect& r) {
    return r.size.width <= 0 || r.size.height <= 0;
}
} // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    SpriteFrame* picture = SpriteFrameCache::instance().pictureFrame(file);
    // An empty rect means the whole picture, and a null picture passes through to a null result.
    if (!picture || isEmpty(rect)) return createWithSpriteFrame(picture, capInsets);
    // a part of the picture, wherever the picture lies in its texture
    const float scale = contentScaleFactor();
    // Both terms are in pixels: at scale 2, a picture at (10, 20) and a rect at (5, 5) sized 30 by
    // 30 give (20, 30) sized 60 by 60.
    const Rect pixels{picture->rectInPixels().origin + rect.origin * scale, rect.size * scale};
    return createWithSpriteFrame(SpriteFrame::create(picture->texture(), pixels, false, {}, pixels.size),
                                 capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return frame ? makeAutoreleased<Scale9Sprite>(frame, capInsets) : nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(name);
    if (!frame) {
        ENGINE_LOGW("sprite frame \"%s\" is not loaded; no nine-slice sprite", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Scale9Sprite::init(SpriteFrame* frame, const Rect& capInsets) {
    if (!Node::init() || !frame) return false;
    m_frame = frame;
    setCapInsets(capInsets);
    setContentSize(frame->rect().size);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const Size o = getOriginalSize();
    // The insets are the stretchable centre rectangle, not four margins. Empty ones select the
    // middle third: a 30 by 60 frame gets origin (10, 20) and size 10 by 20.
    m_capInsets = isEmpty(capInsets) ? Rect{o.width / 3, o.height / 3, o.width / 3, o.height / 3} : capInsets;
    m_dirty = true;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    m_dirty = true;
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    // The colour is stored in the quads' vertices, as is the opacity, so a change of either needs
    // a rebuild.
    m_dirty = true;
}

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    m_dirty = true;
}

// The reference points at the member array, so its contents change with the next rebuild.
const std::array<Quad, 9>& Scale9Sprite::localQuads() const {
    if (m_dirty) rebuild();
    return m_quads;
}

void Scale9Sprite::rebuild() const {
    m_dirty = false;
    const Size o = getOriginalSize();
    const Size target = getContentSize();
    const Color3B& c = displayedColor();
    const Color4B colour = premultiplied({c.r, c.g, c.b, displayedOpacity()});

    // Slice edges in the picture (y down from the top) and on screen (y up from the bottom).
    const float left = m_capInsets.minX(), right = o.width - m_capInsets.maxX();
    const float top = m_capInsets.minY(), bottom = o.height - m_capInsets.maxY();
    // A target smaller than both corners together shrinks the corners rather than fold them.
    const float sx = target.width < left + right ? target.width / (left + right) : 1.f;
    const float sy = target.height < top + bottom ? target.height / (top + bottom) : 1.f;
    const float srcX[4] = {0, left, m_capInsets.maxX(), o.width};
    // Runs downwards in value so that row 0 is the bottom row in both arrays. For height 60 and a
    // centre from 20 to 40 it holds 60, 40, 20, 0, and row 0 reads the part from 40 to 60.
    const float srcY[4] = {o.height, m_capInsets.maxY(), top, 0}; // bottom row first
    const float dstX[4] = {0, left * sx, target.width - right * sx, target.width};
    const float dstY[4] = {0, bottom * sy, target.height - top * sy, target.height};

    const float scale = contentScaleFactor();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // srcY[row + 1] is the smaller value and so the part's top edge; the scale turns
            // design units into the frame's pixels.
            const Rect part{srcX[col] * scale, srcY[row + 1] * scale, (srcX[col + 1] - srcX[col]) * scale,
                            (srcY[row] - srcY[row + 1]) * scale};
            const auto uv = m_frame->texCoords(part);
            const float x0 = dstX[col], x1 = dstX[col + 1], y0 = dstY[row], y1 = dstY[row + 1];
            m_quads[size_t(row * 3 + col)] = {{x0, y0, uv[0].x, uv[0].y, colour},
                                              {x1, y0, uv[1].x, uv[1].y, colour},
                                              {x0, y1, uv[2].x, uv[2].y, colour},
                                              {x1, y1, uv[3].x, uv[3].y, colour}};
        }
    }
}

void Scale9Sprite::draw(DrawList& list, const AffineTransform& t) {
    if (displayedOpacity() == 0) return;
    for (const Quad& q : localQuads()) {
        // Happens when a border is 0 or when shrunken corners meet in the middle.
        if (q.bl.x == q.tr.x || q.bl.y == q.tr.y) continue; // an empty slice
        // This blend matches the premultiplied colours that rebuild() stores.
        list.addQuad(transformed(q, t), m_frame->texture(), BlendFunc::premultiplied());
    }
}

} // namespace engine
