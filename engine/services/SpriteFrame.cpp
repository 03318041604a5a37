#include "engine/services/SpriteFrame.h"

#include "engine/render/ContentScale.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, Rect rectInPixels, bool rotated, Vec2 offsetInPixels,
                                 Size originalSizeInPixels) {
    return makeAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offsetInPixels,
                                         originalSizeInPixels);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    Size size = texture->contentSizeInPixels();
    return create(texture, {{0, 0}, size}, false, {}, size);
}

bool SpriteFrame::init(Texture2D* texture, Rect rectInPixels, bool rotated, Vec2 offsetInPixels,
                       Size originalSizeInPixels) {
    if (!texture) return false;
    m_texture = texture;
    m_rect = rectInPixels;
    m_rotated = rotated;
    m_offset = offsetInPixels;
    m_originalSize = originalSizeInPixels;
    return true;
}

Rect SpriteFrame::rect() const {
    float s = contentScaleFactor();
    return {m_rect.origin / s, m_rect.size * (1 / s)};
}

Vec2 SpriteFrame::offset() const {
    return m_offset / contentScaleFactor();
}

Size SpriteFrame::originalSize() const {
    return m_originalSize * (1 / contentScaleFactor());
}

std::array<Vec2, 4> SpriteFrame::texCoords(const Rect& part) const {
    float w = float(m_texture->pixelsWide()), h = float(m_texture->pixelsHigh());
    float upright = m_rect.size.height;
    // Upright pixel (x, y) to texture uv; a rotated frame keeps its upright left edge at the stored top.
    auto uv = [&](float x, float y) {
        return m_rotated ? Vec2{(m_rect.minX() + upright - y) / w, (m_rect.minY() + x) / h}
                         : Vec2{(m_rect.minX() + x) / w, (m_rect.minY() + y) / h};
    };
    return {uv(part.minX(), part.maxY()), uv(part.maxX(), part.maxY()), uv(part.minX(), part.minY()),
            uv(part.maxX(), part.minY())};
}

} // namespace engine
