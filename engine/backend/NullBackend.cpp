/*
 * Stands in for a real backend where no picture is wanted: it keeps the configured frame size,
 * installs a NullRenderer and turns the remaining calls into no-ops or fixed answers.
 */
#include "engine/backend/BackendKinds.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"

namespace engine {
namespace {

// Logic tests and the simulator: frames go nowhere, nothing comes in.
class NullBackend : public Backend {
  public:
    // Installing the renderer here means code that asks for Renderer::instance() works as soon as
    // the backend exists.
    explicit NullBackend(Size frame) : m_frame(frame) {
        Renderer::setInstance(std::make_unique<NullRenderer>());
    }
    BackendKind kind() const override { return BackendKind::Null; }
    Size framePixels() const override { return m_frame; }
    void pollEvents(const InputSink&) override {}
    void present() override {}
    bool writeScreenshot(const std::string& path) override {
        ENGINE_LOGW("no screenshot %s: the null backend draws nothing", path.c_str());
        return false;
    }
    // Nothing is shown, so the frame loop need not wait for the clock.
    bool realTime() const override { return false; }

  private:
    Size m_frame;
};

} // namespace

std::unique_ptr<Backend> createNullBackend(const BackendConfig& config) {
    return std::make_unique<NullBackend>(Size(float(config.windowWidth), float(config.windowHeight)));
}

} // namespace engine
