#pragma once
// A piece of a texture: the rectangle in pixels, whether the sheet stores it turned
// 90° clockwise, and how it sat in the untrimmed original. Sizes in points are
// pixels divided by the content scale factor. Main thread only.
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <array>

namespace engine {

class SpriteFrame : public Ref {
  public:
    // Autoreleased frame. `rectInPixels`: its top-left corner in the texture and the upright size
    // of the picture; a rotated frame is stored turned 90° clockwise, so it covers height × width
    // texture pixels from that corner. `offsetInPixels` moves the trimmed centre from the
    // original's centre (y up); `originalSizeInPixels` is the untrimmed size.
    static SpriteFrame* create(Texture2D* texture, Rect rectInPixels, bool rotated, Vec2 offsetInPixels,
                               Size originalSizeInPixels);
    // The whole texture, unrotated, untrimmed. Null for a null texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    bool init(Texture2D* texture, Rect rectInPixels, bool rotated, Vec2 offsetInPixels,
              Size originalSizeInPixels);

    Texture2D* texture() const { return m_texture.get(); }
    bool isRotated() const { return m_rotated; }
    Rect rectInPixels() const { return m_rect; }
    Vec2 offsetInPixels() const { return m_offset; }
    Size originalSizeInPixels() const { return m_originalSize; }
    Rect rect() const;
    Vec2 offset() const;
    Size originalSize() const;

    // Texture coordinates of the corners bl, br, tl, tr of `part`, a rectangle of the upright
    // picture in pixels from its top-left corner (y down); rotation is taken care of.
    std::array<Vec2, 4> texCoords(const Rect& part) const;
    std::array<Vec2, 4> texCoords() const { return texCoords({{0, 0}, m_rect.size}); }

    // Every texel the frame shows has alpha 255, and so has the ring around it that smooth
    // filtering reads at its edges (a sheet repeats a frame's border there). Worked out once
    // for the texture's current pixels.
    bool isOpaque() const;
    // Every texel the frame shows, and the ring around it, is fully clear (colour too), so
    // drawing it changes nothing: an invisible holder. Worked out with isOpaque.
    bool isBlank() const;

  private:
    // Reads both flags from the texture's current pixels when they changed.
    void readPixelFlags() const;
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
    mutable bool m_opaque = false, m_blank = false;
    mutable unsigned m_flagsFor = ~0u; // the texture's pixels version the flags were read from
};

} // namespace engine
