#include "engine/render/DrawList.h"

namespace engine {

void DrawList::clear() {
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    m_clips.clear();
    m_clipStack.clear();
    m_quadCount = 0;
    m_breakBatch = false;
}

void DrawList::reserveQuads(std::size_t n) {
    m_vertices.reserve(n * 4);
    m_indices.reserve(n * 6);
}

DrawBatch& DrawList::batchFor(Texture2D* texture, BlendFunc blend, GLProgram* program) {
    if (!m_breakBatch && !m_batches.empty()) {
        DrawBatch& last = m_batches.back();
        if (last.texture == texture && last.program == program && last.blend == blend) return last;
    }
    m_breakBatch = false;
    m_batches.push_back({texture, program, blend, static_cast<uint32_t>(m_indices.size()), 0});
    return m_batches.back();
}

void DrawList::addQuad(const Quad& quad, Texture2D* texture, BlendFunc blend, GLProgram* program) {
    Vertex* v = appendQuad(texture, blend, program);
    v[0] = quad.bl, v[1] = quad.br, v[2] = quad.tl, v[3] = quad.tr;
}

Vertex* DrawList::appendQuad(Texture2D* texture, BlendFunc blend, GLProgram* program) {
    DrawBatch& batch = batchFor(texture, blend, program);
    // Sized once and written in place: this runs for every sprite of every frame.
    const auto base = static_cast<uint32_t>(m_vertices.size());
    m_vertices.resize(base + 4);
    const size_t first = m_indices.size();
    m_indices.resize(first + 6);
    uint32_t* i = m_indices.data() + first;
    i[0] = base, i[1] = base + 1, i[2] = base + 2, i[3] = base + 2, i[4] = base + 1, i[5] = base + 3;
    batch.indexCount += 6;
    ++m_quadCount;
    return m_vertices.data() + base;
}

void DrawList::addTriangles(const Vertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                            std::size_t indexCount, Texture2D* texture, BlendFunc blend, GLProgram* program) {
    DrawBatch& batch = batchFor(texture, blend, program);
    auto base = static_cast<uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i)
        m_indices.push_back(base + indices[i]);
    batch.indexCount += static_cast<uint32_t>(indexCount);
}

void DrawList::pushClip(const Rect& windowRect) {
    m_clipStack.push_back(windowRect);
    m_clips.push_back({static_cast<uint32_t>(m_batches.size()), true, windowRect});
    m_breakBatch = true;
}

void DrawList::popClip() {
    if (m_clipStack.empty()) return;
    m_clipStack.pop_back();
    if (m_clipStack.empty())
        m_clips.push_back({static_cast<uint32_t>(m_batches.size()), false, {}});
    else
        m_clips.push_back({static_cast<uint32_t>(m_batches.size()), true, m_clipStack.back()});
    m_breakBatch = true;
}

} // namespace engine
