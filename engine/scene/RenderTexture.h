#pragma once
// A picture that nodes are drawn into: begin(), visit(node) for each node to capture,
// end(). The capture is then shown by getSprite(), centred on the render texture's
// position. Sizes in design units; the target has size × content scale pixels.
// Main thread only.
#include "engine/render/DrawList.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Node {
  public:
    // Null with a warning when the size is empty or too large for the renderer.
    static RenderTexture* create(float width, float height);
    bool init() override { return false; }
    bool init(float width, float height);

    // Starts a capture; visits until end() land in the picture, over what it holds.
    void begin();
    // Clears the picture to `colour`, then starts a capture.
    void beginWithClear(const Color4F& colour);
    // Draws `node` (with its children) into the picture, placed by its own position,
    // scale and rotation as if the picture were its parent. Only between begin() and end().
    void visit(Node* node);
    // Finishes the capture: everything visited is drawn into the picture.
    void end();
    // Clears the picture to `colour` now (a capture in progress is drawn first).
    void clear(const Color4F& colour);

    Sprite* getSprite() const { return m_sprite.get(); }
    RenderTarget* getTarget() const { return m_target.get(); }
    // The capture size in design units.
    const Size& getCaptureSize() const { return m_size; }

    using Node::visit;

  private:
    void flush();

    RefPtr<RenderTarget> m_target;
    RefPtr<Sprite> m_sprite;
    Size m_size;
    DrawList m_capture;
    bool m_capturing = false;
};

} // namespace engine
