#pragma once
// A textured rectangle: a whole picture, a rectangle of it, or a sprite-sheet frame
// (trimmed and rotated frames included). Colour and opacity tint the vertices; sizes are
// in design units (pixels / content scale). Without a texture it draws nothing and serves
// as a plain container. Main thread only.
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteQuads.h"
#include "engine/services/SpriteFrame.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace engine {

class GLProgram;

// The quad with every corner mapped by `t`.
inline Quad transformed(Quad q, const AffineTransform& t) {
    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        const Vec2 p = t.apply({v->x, v->y});
        v->x = p.x, v->y = p.y;
    }
    return q;
}

class Sprite : public Node {
  public:
    // An untextured sprite (a container).
    static Sprite* create();
    // A picture file through the texture cache; null with one warning naming it when missing.
    static Sprite* create(const std::string& file);
    // `rect` in design units from the picture's top-left corner; the whole texture when omitted.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of a loaded sheet; null with a warning naming the frame when it is not cached.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool init(Texture2D* texture, const Rect& rect);
    bool init(SpriteFrame* frame);

    // Shows `frame` (its texture, rectangle, rotation and trim); the content size follows it.
    virtual void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    // A new rectangle of the current texture, design units, unrotated and untrimmed.
    void setTextureRect(const Rect& rect);
    Rect getTextureRect() const;
    // Replaces the texture and shows all of it (null: untextured).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_frame ? m_frame->texture() : nullptr; }

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    // The program the sprite is drawn with; the standard "ShaderPositionTextureColor" by default.
    void setProgram(GLProgram* program);
    GLProgram* getProgram() const;
    // What the draw list gets: null for the standard program, so batches merge with other nodes.
    GLProgram* drawProgram() const { return m_program.get(); }

    // The quad in the sprite's own space (positions, texture coordinates, premultiplied colour).
    const Quad& localQuad() const {
        if (m_quadDirty) rebuildQuad();
        return *m_quad;
    }

    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    // Final, both: a parent draws its childless sprites straight through quadTo, without a visit each.
    void visit(DrawList& list, const AffineTransform& parentToWorld) final {
        Node::visit(list, parentToWorld);
    }
    void draw(DrawList& list, const AffineTransform& nodeToWorld) final { quadTo(list, nodeToWorld); }

  protected:
    // Colour written into the vertices; kinds with their own colour rule override it.
    virtual Color4B vertexColor() const;
    void markQuadDirty() { m_quadDirty = true; }

  private:
    friend class Node;
    void rebuildQuad() const;
    [[gnu::always_inline]] inline void quadTo(DrawList& list, const AffineTransform& t);
    // Whether m_blank, m_opaque and m_textureOpaque still answer for `texture`'s pixels.
    bool pixelAnswersHold(const Texture2D& texture) const {
        return m_pixelAnswersKnown && texture.holdsPixels() && texture.pixelsVersion() == m_pixelAnswersFor;
    }
    // Asks the frame and its texture again; asking reads a picture that let its pixels go back in.
    void askPixels(const Texture2D& texture);

    // What a frame's draw reads first, together.
    RefPtr<SpriteFrame> m_frame;
    Quad* m_quad; // in the engine's quad store, at m_slot
    BlendFunc m_blend = BlendFunc::premultiplied();
    mutable bool m_quadDirty = true;
    bool m_flipX = false, m_flipY = false;
    // What the frame's pixels say, kept for the texture's pixels version m_pixelAnswersFor:
    // asked for every sprite of every frame, they change only when a picture does.
    bool m_pixelAnswersKnown = false;
    bool m_blank = false, m_opaque = false, m_textureOpaque = false;
    unsigned m_pixelAnswersFor = 0;
    uint32_t m_slot;
    RefPtr<GLProgram> m_program;
};

// Inline: the visit runs this for every sprite of every frame.
inline void Sprite::quadTo(DrawList& list, const AffineTransform& t) {
    if (!m_frame || displayedOpacity() == 0) return;
    Texture2D* texture = m_frame->texture();
    if (!texture) return;
    // A clear picture (an invisible holder) adds nothing under a blend that keeps what is below.
    const bool keepsBelow =
        m_blend.dst == BlendFunc::premultiplied().dst || m_blend.dst == BlendFunc::additive().dst;
    // Only then do the pixels matter: a sprite of its own program or blend leaves them unread.
    const bool asksPixels = !m_program && keepsBelow;
    if (asksPixels && !pixelAnswersHold(*texture)) askPixels(*texture);
    if (asksPixels && m_blank) return;
    const Quad& q = localQuad();
    // An opaque picture at full opacity hides what lies under it. A big one on a texture of its
    // own needs no blending; a frame of a sheet keeps the sheet's blend, so the batch holds.
    const bool opaque =
        q.bl.color.a == 255 && asksPixels && m_blend == BlendFunc::premultiplied() && m_opaque;
    const bool unblended =
        opaque && m_textureOpaque &&
        drawsUnblended(std::abs((t.a * t.d - t.b * t.c) * (q.tr.x - q.bl.x) * (q.tr.y - q.bl.y)));
    Vertex* w = list.appendQuad(texture, unblended ? BlendFunc::disabled() : m_blend, m_program.get());
    // The local quad is axis-aligned: two x and two y values carry all four corners.
    const float ax0 = t.a * q.bl.x, ax1 = t.a * q.tr.x, bx0 = t.b * q.bl.x, bx1 = t.b * q.tr.x;
    const float cy0 = t.c * q.bl.y + t.tx, cy1 = t.c * q.tr.y + t.tx;
    const float dy0 = t.d * q.bl.y + t.ty, dy1 = t.d * q.tr.y + t.ty;
    w[0] = {ax0 + cy0, bx0 + dy0, q.bl.u, q.bl.v, q.bl.color};
    w[1] = {ax1 + cy0, bx1 + dy0, q.br.u, q.br.v, q.br.color};
    w[2] = {ax0 + cy1, bx0 + dy1, q.tl.u, q.tl.v, q.tl.color};
    w[3] = {ax1 + cy1, bx1 + dy1, q.tr.u, q.tr.v, q.tr.color};
    if (opaque) list.markOpaque();
}

} // namespace engine
