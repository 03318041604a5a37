#pragma once
// A renderer without GL: counts what it is given (a batch is a draw call) and draws nothing.
// What Renderer::instance() is until a backend installs a real one. Main thread only.
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    bool hasGL() const override { return false; }
    void beginTarget(RenderTarget*, Color4F, bool) override {}
    void draw(const DrawList& list, const Projection& projection) override;
    void endTarget() override {}
    FrameStats lastStats() const override { return m_stats; }
    int maxTextureSize() const override { return 4096; }
    std::vector<uint8_t> readPixels(int& width, int& height) override;
    void reloadAfterContextLoss() override {}

  private:
    FrameStats m_stats;
};

} // namespace engine
