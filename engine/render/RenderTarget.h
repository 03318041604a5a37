#pragma once
// An off-screen picture to draw into: a framebuffer with a colour texture of a given
// pixel size (render textures, the headless screen). Drawn with row 0 at the top, like
// every other texture, so a sprite shows it upright. Main thread only.
#include "engine/base/Ref.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <vector>

namespace engine {

class RenderTarget : public Ref, public GpuResource {
  public:
    // Autoreleased target of width × height pixels, cleared to transparent. Null with a
    // warning when the size is empty or over the renderer's texture limit.
    static RenderTarget* create(int pixelWidth, int pixelHeight);
    RenderTarget() = default;
    ~RenderTarget() override;
    bool init(int pixelWidth, int pixelHeight);

    Texture2D* texture() const { return m_texture.get(); }
    int pixelsWide() const { return m_texture->pixelsWide(); }
    int pixelsHigh() const { return m_texture->pixelsHigh(); }

    // When on (the default), every end of drawing copies the picture back into the texture's
    // kept pixels so it survives a lost context. Off for targets redrawn every frame.
    void setPreserveContents(bool preserve) { m_preserve = preserve; }
    bool preservesContents() const { return m_preserve; }

    // Renderer side: binds the framebuffer, creating it first if needed. Needs a current context.
    void bindGL();
    // Renderer side: copies the framebuffer into the texture's kept pixels (top row first).
    void copyBackGL();
    // Reads the picture (top row first): from GL when there is one, else the kept pixels.
    std::vector<uint8_t> readPixelsGL();

    void releaseGL() override;
    void forgetGL() override;
    void restoreGL() override;

  private:
    RefPtr<Texture2D> m_texture;
    unsigned m_framebuffer = 0;
    bool m_restore = false; // it was on the GPU when the context was lost
    bool m_preserve = true;
};

} // namespace engine
