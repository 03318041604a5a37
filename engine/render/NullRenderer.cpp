/*
 * Adds up the draw calls, quads, vertices and, when switched on, coverage of draw lists without
 * touching GL.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/DrawList.h"

namespace engine {

void NullRenderer::beginTarget(RenderTarget* target, Color4F, bool) {
    if (!target) m_stats = {};
}

void NullRenderer::draw(const DrawList& list, const Projection& projection) {
    countCoverage(list, projection, m_stats);
    // The comparison adds 1 or 0: a batch without indices is no draw call, as in GLRenderer.
    for (const DrawBatch& batch : list.batches())
        m_stats.drawCalls += batch.indexCount > 0;
    m_stats.quads += uint32_t(list.quadCount());
    m_stats.vertices += uint32_t(list.vertices().size());
}

std::vector<uint8_t> NullRenderer::readPixels(int& width, int& height) {
    width = height = 0;
    return {};
}

} // namespace engine
