#pragma once
// A textured rectangle: a whole picture, a rectangle of it, or a sprite-sheet frame
// (trimmed and rotated frames included). Colour and opacity tint the vertices; sizes are
// in design units (pixels / content scale). Without a texture it draws nothing and serves
// as a plain container. Main thread only.
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/services/SpriteFrame.h"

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
        return m_quad;
    }

    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

  protected:
    // Colour written into the vertices; kinds with their own colour rule override it.
    virtual Color4B vertexColor() const;
    void markQuadDirty() { m_quadDirty = true; }

  private:
    void rebuildQuad() const;

    RefPtr<SpriteFrame> m_frame;
    RefPtr<GLProgram> m_program;
    BlendFunc m_blend = BlendFunc::premultiplied();
    bool m_flipX = false, m_flipY = false;
    mutable Quad m_quad{};
    mutable bool m_quadDirty = true;
};

} // namespace engine
