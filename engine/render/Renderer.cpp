#include "engine/render/Renderer.h"

#include "engine/render/NullRenderer.h"

namespace engine {

namespace {
std::unique_ptr<Renderer>& slot() {
    static std::unique_ptr<Renderer> renderer;
    return renderer;
}
} // namespace

Renderer& Renderer::instance() {
    auto& renderer = slot();
    if (!renderer) renderer = std::make_unique<NullRenderer>();
    return *renderer;
}

void Renderer::setInstance(std::unique_ptr<Renderer> renderer) {
    slot() = std::move(renderer);
}

} // namespace engine
