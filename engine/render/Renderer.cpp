/*
 * Holds the one current renderer, starting with a NullRenderer, and an optional pending start. The
 * first instance call after setPending runs that start and installs its result through
 * setInstance.
 */
#include "engine/render/Renderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/NullRenderer.h"

#include <utility>

namespace engine {
namespace {
std::unique_ptr<Renderer>& current() {
    static std::unique_ptr<Renderer> renderer = std::make_unique<NullRenderer>();
    return renderer;
}
std::function<std::unique_ptr<Renderer>()>& pendingStart() {
    static std::function<std::unique_ptr<Renderer>()> finish;
    return finish;
}
} // namespace

Renderer& Renderer::instance() {
    if (pendingStart()) {
        // Taken first: the renderer being installed may ask for the instance itself.
        auto finish = std::exchange(pendingStart(), nullptr);
        setInstance(finish());
    }
    return *current();
}

void Renderer::setPending(std::function<std::unique_ptr<Renderer>()> finish) {
    pendingStart() = std::move(finish);
}

bool Renderer::pending() {
    return bool(pendingStart());
}

void Renderer::setInstance(std::unique_ptr<Renderer> renderer) {
    // Without this, a later instance call would run the stale start and replace the renderer
    // installed here.
    pendingStart() = nullptr;
    // The old renderer goes first: a GL renderer releases its objects while its context is current.
    auto old = std::exchange(current(), std::make_unique<NullRenderer>());
    // While the old renderer is being destroyed, instance already answers with the null one, which
    // also stays when renderer is null.
    old.reset();
    if (renderer) current() = std::move(renderer);
}

void Renderer::countCoverage(const DrawList& list, const Projection& projection, FrameStats& stats) const {
    if (!m_countCoverage || projection.designSize.width <= 0 || projection.designSize.height <= 0) return;
    // Pixels per square design unit: a 100 x 50 design in a 200 x 100 viewport gives 2 * 2 = 4.
    const double pixelsPerUnit = double(projection.viewportPixels.size.width) / projection.designSize.width *
                                 projection.viewportPixels.size.height / projection.designSize.height;
    stats.coveredPixels += list.coveredArea({{0, 0}, projection.designSize}) * pixelsPerUnit;
}

} // namespace engine
