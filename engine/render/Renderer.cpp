#include "engine/render/Renderer.h"

#include "engine/render/NullRenderer.h"

#include <utility>

namespace engine {
namespace {
std::unique_ptr<Renderer>& current() {
    static std::unique_ptr<Renderer> renderer = std::make_unique<NullRenderer>();
    return renderer;
}
} // namespace

Renderer& Renderer::instance() { return *current(); }

void Renderer::setInstance(std::unique_ptr<Renderer> renderer) {
    // The old renderer goes first: a GL renderer releases its objects while its context is current.
    auto old = std::exchange(current(), std::make_unique<NullRenderer>());
    old.reset();
    if (renderer) current() = std::move(renderer);
}

} // namespace engine
