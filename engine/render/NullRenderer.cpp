#include "engine/render/NullRenderer.h"

#include "engine/render/DrawList.h"

namespace engine {

void NullRenderer::draw(const DrawList& list, const Projection&) {
    m_stats.drawCalls = static_cast<uint32_t>(list.batches().size());
    m_stats.quads = static_cast<uint32_t>(list.quadCount());
    m_stats.vertices = static_cast<uint32_t>(list.vertices().size());
}

std::vector<uint8_t> NullRenderer::readPixels(int& width, int& height) {
    width = height = 0;
    return {};
}

} // namespace engine
