#pragma once
// The renderer of logic tests and the simulator: no GL, draws nothing, but counts
// what a real renderer would send (one draw call per batch). Main thread only.
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    // A texture limit as small as the phones we aim at, so oversize pictures fail here too.
    static constexpr int kMaxTextureSize = 4096;

    bool hasGL() const override { return false; }
    void beginTarget(RenderTarget* target, Color4F clear, bool doClear = true) override;
    void draw(const DrawList& list, const Projection& projection) override;
    void endTarget() override {}
    FrameStats lastStats() const override { return m_stats; }
    int maxTextureSize() const override { return kMaxTextureSize; }
    std::vector<uint8_t> readPixels(int& width, int& height) override;
    void reloadAfterContextLoss() override {}

  private:
    FrameStats m_stats;
};

} // namespace engine
