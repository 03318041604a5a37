#pragma once
// The OpenGL ES 2.0 renderer. Needs the backend's context current on the calling
// thread for its whole life. Main thread only.
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class GLProgram;
class RenderTarget;
class Texture2D;

enum class ScreenKind {
    Window,    // the context's default framebuffer (a window surface)
    Offscreen, // a render target of the screen's size (headless)
};

class GLRenderer : public Renderer {
  public:
    GLRenderer(int screenWidth, int screenHeight, ScreenKind screen);
    // Deletes every GL object of the engine (textures, programs, targets): the context must still be current.
    ~GLRenderer() override;

    // The window was resized (pixels); an off-screen screen is re-created at the new size.
    void setScreenSize(int width, int height);
    Size screenPixels() const { return {float(m_screenWidth), float(m_screenHeight)}; }

    bool hasGL() const override { return true; }
    void beginTarget(RenderTarget* target, Color4F clear, bool doClear = true) override;
    void draw(const DrawList& list, const Projection& projection) override;
    void copyTarget(RenderTarget* from) override;
    void endTarget() override;
    void finish() override;
    FrameStats lastStats() const override { return m_stats; }
    int maxTextureSize() const override { return m_maxTextureSize; }
    size_t screenTextureBytes() const override;
    std::vector<uint8_t> readPixels(int& width, int& height) override;
    // Call with the new context current: every engine GL object is re-created.
    void reloadAfterContextLoss() override;

  private:
    void setUpContext();
    void bindTarget(RenderTarget* target);
    void applyClip(bool enabled, const Rect& rect);
    bool uploadIndices(const DrawList& list, uint32_t& indexType, uint32_t& indexSize);
    bool bindQuadIndices(const DrawList& list, uint32_t& indexType, uint32_t& indexSize);
    // Lists past 16-bit indices need 32-bit ones; without them the list is not drawn (said once).
    bool hasWideIndices(const DrawList& list);

    int m_screenWidth, m_screenHeight;
    ScreenKind m_screenKind;
    RefPtr<RenderTarget> m_offscreen;     // the headless screen
    std::vector<RenderTarget*> m_targets; // begun and not yet ended; null is the screen
    int m_targetWidth = 0, m_targetHeight = 0;
    bool m_targetFlipped = false; // render targets are drawn with row 0 at the top

    unsigned m_vertexBuffer = 0, m_indexBuffer = 0;
    // The fixed pattern of quads' indices, uploaded once: 16-bit for every list that 16-bit
    // indices can reach, 32-bit (grown when a bigger list comes) beyond.
    unsigned m_quadIndices16 = 0, m_quadIndices32 = 0;
    size_t m_quads32Capacity = 0;
    std::vector<uint16_t> m_shortIndices;
    bool m_hasUintIndices = false;
    bool m_warnedTooManyVertices = false;
    int m_maxTextureSize = 2048;
    uint64_t m_projectionSerial = 0;
    FrameStats m_stats;
};

} // namespace engine
