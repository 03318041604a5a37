#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DrawList::clear() {
    m_vertexCount = 0;
    m_indexCount = 0;
    m_batches.clear();
    m_clips.clear();
    m_clipStack.clear();
    m_quadCount = 0;
    m_breakBatch = false;
    m_quadsOnly = true;
}

void DrawList::reserveQuads(std::size_t n) {
    if (m_vertices.size() < n * 4) m_vertices.resize(n * 4);
    if (m_indices.size() < n * 6) m_indices.resize(n * 6);
}

void DrawList::reserveMore(std::size_t n, std::size_t m) {
    if (m_vertexCount + n > m_vertices.size())
        m_vertices.resize(std::max(m_vertices.size() * 2, m_vertexCount + n));
    if (m_indexCount + m > m_indices.size())
        m_indices.resize(std::max(m_indices.size() * 2, m_indexCount + m));
}

DrawBatch& DrawList::newBatch(Texture2D* texture, BlendFunc blend, GLProgram* program) {
    m_breakBatch = false;
    m_batches.push_back({texture, program, blend, static_cast<uint32_t>(m_indexCount), 0});
    return m_batches.back();
}

void DrawList::addQuad(const Quad& quad, Texture2D* texture, BlendFunc blend, GLProgram* program) {
    Vertex* v = appendQuad(texture, blend, program);
    v[0] = quad.bl, v[1] = quad.br, v[2] = quad.tl, v[3] = quad.tr;
}

void DrawList::addTriangles(const Vertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                            std::size_t indexCount, Texture2D* texture, BlendFunc blend, GLProgram* program) {
    DrawBatch& batch = batchFor(texture, blend, program);
    reserveMore(vertexCount, indexCount);
    if (m_quadsOnly) {
        // Everything so far is quads: write out their pattern, the triangles index after it.
        m_quadsOnly = false;
        for (std::size_t i = 0; i < m_indexCount; ++i)
            m_indices[i] = uint32_t(i / 6 * 4 + kQuadCorners[i % 6]);
    }
    const auto base = static_cast<uint32_t>(m_vertexCount);
    std::copy_n(vertices, vertexCount, m_vertices.data() + base);
    uint32_t* out = m_indices.data() + m_indexCount;
    for (std::size_t i = 0; i < indexCount; ++i)
        out[i] = base + indices[i];
    m_vertexCount += vertexCount;
    m_indexCount += indexCount;
    batch.indexCount += static_cast<uint32_t>(indexCount);
}

double DrawList::coveredArea() const {
    auto twiceArea = [](const Vertex& a, const Vertex& b, const Vertex& c) {
        return std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y));
    };
    double twice = 0;
    if (m_quadsOnly) {
        for (std::size_t q = 0; q + 3 < m_vertexCount; q += 4) {
            const Vertex* v = m_vertices.data() + q;
            twice += twiceArea(v[0], v[1], v[2]) + twiceArea(v[2], v[1], v[3]);
        }
        return twice / 2;
    }
    for (std::size_t i = 0; i + 2 < m_indexCount; i += 3)
        twice +=
            twiceArea(m_vertices[m_indices[i]], m_vertices[m_indices[i + 1]], m_vertices[m_indices[i + 2]]);
    return twice / 2;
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
