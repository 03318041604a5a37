#pragma once
// Turns draw lists into pixels. The GL ES 2.0 renderer draws; the null renderer
// counts and drops. Main thread only.
#include "engine/base/Math.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DrawList;
class Texture2D;
class RenderTarget;

// Maps design units to pixels of the current target: design rect (0,0)-(designSize) fills viewport.
struct Projection {
    Size designSize;     // units the draw list's vertices are in
    Rect viewportPixels; // where they land in the target, pixels from its bottom left (show-all letterbox)
};

struct FrameStats {
    uint32_t drawCalls = 0;
    uint32_t quads = 0;
    uint32_t vertices = 0;
    // Pixels the triangles cover, overlaps counted each time (scissor clips ignored); only
    // counted while setCountCoverage(true), as it walks every triangle.
    double coveredPixels = 0;
    // Pixels copied from one target into another (no triangles drawn, nothing blended).
    double copiedPixels = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // The renderer of the running backend (a null renderer until a backend installs one).
    static Renderer& instance();
    // Installs `renderer` (null: a null renderer); the previous one is destroyed first. A
    // pending start is dropped.
    static void setInstance(std::unique_ptr<Renderer> renderer);
    // A backend whose context is still starting on another thread: the first instance() call
    // runs `finish` (which waits for it, makes it current here and returns its renderer, or null
    // when it failed), so no GL call can come before the context is ready.
    static void setPending(std::function<std::unique_ptr<Renderer>()> finish);
    // Whether instance() would wait for a starting context (work that can be done later, such as
    // building a program, should not).
    static bool pending();

    virtual bool hasGL() const = 0;
    // Starts drawing into `target` (null: the screen/off-screen frame) and clears it to `clear`.
    virtual void beginTarget(RenderTarget* target, Color4F clear, bool doClear = true) = 0;
    // Draws the list into the current target: one buffer upload, one draw call per batch.
    virtual void draw(const DrawList& list, const Projection& projection) = 0;
    // Copies `from`'s picture into the current render target of the same size: the same pixels as
    // `from` drawn over all of it unblended, for the cost of a copy. Nothing without GL.
    virtual void copyTarget(RenderTarget* from) { (void)from; }
    // Finishes the current target and returns to the one before it (targets nest).
    virtual void endTarget() = 0;
    // Waits until the GPU has finished everything drawn so far (timing, screenshots). No-op without GL.
    virtual void finish() {}
    // Totals since the screen's last beginTarget (render-target draws included).
    virtual FrameStats lastStats() const = 0;
    // Bytes of the screen's own texture among Texture2D::residentBytes(): a headless screen is a
    // render target, a window surface (a phone's) is no texture at all.
    virtual size_t screenTextureBytes() const { return 0; }
    // Largest texture side in pixels; bigger textures are refused.
    virtual int maxTextureSize() const = 0;

    // Screen-sized RGBA8 read-back of the frame last drawn (top row first); empty without GL.
    virtual std::vector<uint8_t> readPixels(int& width, int& height) = 0;
    // Re-creates every GL object after the context was lost, cached or not: textures from their
    // kept pixels, programs from their sources, render targets with their preserved pictures.
    virtual void reloadAfterContextLoss() = 0;

    void setCountCoverage(bool on) { m_countCoverage = on; }

  protected:
    // Adds the list's covered pixels to `stats` when coverage is counted.
    void countCoverage(const DrawList& list, const Projection& projection, FrameStats& stats) const;

  private:
    bool m_countCoverage = false;
};

} // namespace engine
