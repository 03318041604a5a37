/*
 * Describes one picture inside a texture and derives what drawing needs from it: sizes in points,
 * corner texture coordinates and two flags for solid or fully clear texels. init stores everything
 * in pixels, and the point getters divide by the content scale factor on each call, so they follow
 * a change of scale. The flags come from a texel scan that readPixelFlags repeats when the texture
 * reports another pixels version.
 */
#include "engine/services/SpriteFrame.h"

#include "engine/render/ContentScale.h"

#include <algorithm>
#include <cmath>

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

bool SpriteFrame::isOpaque() const {
    // readPixelFlags uses the texture without a null check, so both flag getters test for it
    // first. A texture opaque as a whole settles the answer without a scan.
    if (!m_texture) return false;
    if (m_texture->isOpaque()) return true;
    readPixelFlags();
    return m_opaque;
}

bool SpriteFrame::isBlank() const {
    if (!m_texture || m_texture->isOpaque()) return false;
    readPixelFlags();
    return m_blank;
}

void SpriteFrame::readPixelFlags() const {
    if (m_flagsFor == m_texture->pixelsVersion()) return;
    m_flagsFor = m_texture->pixelsVersion();
    // The texels covered (turned when rotated), one more on each side within the texture.
    const int w = int(std::lround(m_rotated ? m_rect.size.height : m_rect.size.width));
    const int h = int(std::lround(m_rotated ? m_rect.size.width : m_rect.size.height));
    const int width = m_texture->pixelsWide(), height = m_texture->pixelsHigh();
    const int left = int(std::lround(m_rect.origin.x)), top = int(std::lround(m_rect.origin.y));
    // Left and top are inclusive, right and bottom exclusive. With left 10 and w 20 the scan runs
    // from x 9 to 30, clamped to the texture.
    const int x0 = std::max(0, left - 1), x1 = std::min(width, left + w + 1);
    const int y0 = std::max(0, top - 1), y1 = std::min(height, top + h + 1);
    const std::vector<uint8_t>& kept = m_texture->pixels();
    const uint8_t* pixels = kept.data();
    // A render target's picture lives on the GPU only: it may hold anything.
    m_opaque = m_blank = x0 < x1 && y0 < y1 && !kept.empty();
    // Stops as soon as both flags have fallen: one texel of alpha 128 rules out both.
    for (int y = y0; y < y1 && (m_opaque || m_blank); ++y)
        for (int x = x0; x < x1 && (m_opaque || m_blank); ++x) {
            const uint8_t* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
            m_opaque = m_opaque && p[3] == 255;
            m_blank = m_blank && (p[0] | p[1] | p[2] | p[3]) == 0;
        }
}

std::array<Vec2, 4> SpriteFrame::texCoords(const Rect& part) const {
    float w = float(m_texture->pixelsWide()), h = float(m_texture->pixelsHigh());
    float upright = m_rect.size.height;
    // Upright pixel (x, y) to texture uv; a rotated frame keeps its upright left edge at the stored top.
    auto uv = [&](float x, float y) {
        // With the rectangle at (100, 50) and an upright size of 30 × 40, the sheet covers 40 × 30
        // pixels. Upright (0, 0) lands on (140, 50) and upright (0, 40) on (100, 50).
        return m_rotated ? Vec2{(m_rect.minX() + upright - y) / w, (m_rect.minY() + x) / h}
                         : Vec2{(m_rect.minX() + x) / w, (m_rect.minY() + y) / h};
    };
    return {uv(part.minX(), part.maxY()), uv(part.maxX(), part.maxY()), uv(part.minX(), part.minY()),
            uv(part.maxX(), part.minY())};
}

} // namespace engine
