#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine {
namespace {
// Enough for the few big opaque pictures of a screen; more only costs time.
constexpr std::size_t kMaxCovers = 16;
// How far back a batch looks for one to join, and how many piece pairs it may compare on the
// way: enough for a screen's sheets and text pages taking turns, and a frame stays linear.
constexpr std::size_t kJoinLookBack = 8;
constexpr std::size_t kJoinTests = 4096;
constexpr std::size_t kNone = ~std::size_t(0);

// The area of the convex polygon `points` inside `view` (clipped edge by edge).
double clippedArea(std::vector<Vec2>& points, std::vector<Vec2>& spare, const Rect& view) {
    auto clip = [&](auto inside, auto cross) {
        spare.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec2 a = points[i], b = points[(i + 1) % points.size()];
            if (inside(a)) spare.push_back(a);
            if (inside(a) != inside(b)) spare.push_back(cross(a, b));
        }
        points.swap(spare);
    };
    auto atX = [](float x) {
        return [x](Vec2 a, Vec2 b) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    auto atY = [](float y) {
        return [y](Vec2 a, Vec2 b) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    clip([&](Vec2 p) { return p.x >= view.minX(); }, atX(view.minX()));
    clip([&](Vec2 p) { return p.x <= view.maxX(); }, atX(view.maxX()));
    clip([&](Vec2 p) { return p.y >= view.minY(); }, atY(view.minY()));
    clip([&](Vec2 p) { return p.y <= view.maxY(); }, atY(view.maxY()));
    double twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % points.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::abs(twice) / 2;
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool isEmpty(const Rect& r) {
    return !(r.size.width > 0 && r.size.height > 0);
}

// Sharing an edge is not overlapping: no pixel centre lies on both sides of it.
bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

Rect unite(const Rect& a, const Rect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

bool sameState(const DrawBatch& a, const DrawBatch& b) {
    return a.texture == b.texture && a.program == b.program && a.blend == b.blend;
}

} // namespace

// Whether `box` lies wholly inside the union of the covers drawn after the piece at `at`: each
// cover that overlaps it leaves up to four bands, and the covers after it must hide those.
bool DrawList::coveredLater(const Rect& box, std::size_t at, std::span<const Cover> covers) {
    for (std::size_t k = 0; k < covers.size(); ++k) {
        const Cover& c = covers[k];
        if (at >= c.firstIndex) continue;
        const Rect o = intersection(box, c.rect);
        if (isEmpty(o)) continue;
        const Rect bands[] = {{box.minX(), box.minY(), box.size.width, o.minY() - box.minY()},
                              {box.minX(), o.maxY(), box.size.width, box.maxY() - o.maxY()},
                              {box.minX(), o.minY(), o.minX() - box.minX(), o.size.height},
                              {o.maxX(), o.minY(), box.maxX() - o.maxX(), o.size.height}};
        return std::all_of(std::begin(bands), std::end(bands), [&](const Rect& band) {
            return isEmpty(band) || coveredLater(band, at, covers.subspan(k + 1));
        });
    }
    return false;
}

namespace {

Rect boundsOf(std::initializer_list<const Vertex*> corners) {
    float x0 = corners.begin()[0]->x, x1 = x0, y0 = corners.begin()[0]->y, y1 = y0;
    for (const Vertex* v : corners) {
        x0 = std::min(x0, v->x), x1 = std::max(x1, v->x);
        y0 = std::min(y0, v->y), y1 = std::max(y1, v->y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

void DrawList::clear() {
    m_vertexCount = 0;
    m_indexCount = 0;
    m_batches.clear();
    m_clips.clear();
    m_clipStack.clear();
    m_quadCount = 0;
    m_covers.clear();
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
        m_quadCount = m_vertexCount / 4;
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

void DrawList::markOpaque() {
    if (!m_clipStack.empty() || m_vertexCount < 4) return;
    const Vertex* v = m_vertices.data() + m_vertexCount - 4; // bl, br, tl, tr
    if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[2].x || v[1].x != v[3].x) return;
    const Rect rect = boundsOf({v, v + 3});
    if (!(rect.size.width > 0 && rect.size.height > 0)) return;
    const Cover cover{rect, m_indexCount - 6};
    if (m_covers.size() < kMaxCovers) {
        m_covers.push_back(cover);
        return;
    }
    // Full: the biggest covers hide the most.
    auto area = [](const Cover& c) { return c.rect.size.width * c.rect.size.height; };
    auto smallest = std::min_element(m_covers.begin(), m_covers.end(),
                                     [&](const Cover& a, const Cover& b) { return area(a) < area(b); });
    if (area(*smallest) < area(cover)) *smallest = cover;
}

void DrawList::hideCovered(const Rect& view) {
    if (m_covers.empty()) return;
    // Quads only: a quad (6 indices) at a time, through its vertices; else a triangle at a time.
    const std::size_t per = m_quadsOnly ? 6 : 3;
    auto covered = [&](std::size_t at) {
        Vertex* v = m_vertices.data() + at / 6 * 4;
        const uint32_t* i = m_indices.data() + at;
        const Rect box = intersection(
            view, m_quadsOnly ? boundsOf({v, v + 1, v + 2, v + 3})
                              : boundsOf({&m_vertices[i[0]], &m_vertices[i[1]], &m_vertices[i[2]]}));
        if (!coveredLater(box, at, m_covers)) return false;
        // Collapsed to a point: nothing to fill, nothing counted as covered.
        if (m_quadsOnly) {
            for (int k = 1; k < 4; ++k)
                v[k].x = v[0].x, v[k].y = v[0].y;
        } else {
            m_indices[at + 1] = m_indices[at + 2] = m_indices[at];
        }
        return true;
    };
    for (DrawBatch& batch : m_batches) {
        // A program of its own may move its vertices anywhere: never taken as hidden.
        if (batch.program) continue;
        std::size_t from = batch.firstIndex, to = from + batch.indexCount;
        m_hidden.assign(batch.indexCount / per, 0);
        for (std::size_t at = from; at < to; at += per)
            m_hidden[(at - from) / per] = covered(at);
        // Batches keep only what is left between their first and last shown piece.
        auto hiddenAt = [&](std::size_t at) { return m_hidden[(at - batch.firstIndex) / per] != 0; };
        while (from < to && hiddenAt(from))
            from += per;
        while (to > from && hiddenAt(to - per))
            to -= per;
        batch.firstIndex = uint32_t(from);
        batch.indexCount = uint32_t(to - from);
    }
    m_covers.clear();
}

Rect DrawList::pieceBounds(std::size_t at) const {
    if (m_quadsOnly) {
        const Vertex* v = m_vertices.data() + at / 6 * 4;
        return boundsOf({v, v + 1, v + 2, v + 3});
    }
    const uint32_t* i = m_indices.data() + at;
    return boundsOf({&m_vertices[i[0]], &m_vertices[i[1]], &m_vertices[i[2]]});
}

Rect DrawList::batchBounds(const DrawBatch& batch) const {
    const std::size_t per = m_quadsOnly ? 6 : 3;
    Rect bounds;
    for (std::size_t at = batch.firstIndex; at < batch.firstIndex + batch.indexCount; at += per)
        bounds = unite(bounds, pieceBounds(at));
    return bounds;
}

bool DrawList::overlapsNoneFrom(std::size_t b, const Rect& bounds, std::size_t from) {
    const std::size_t per = m_quadsOnly ? 6 : 3;
    const DrawBatch& moving = m_batches[b];
    std::size_t tests = 0;
    for (std::size_t g = from; g < m_groups.size(); ++g) {
        Group& group = m_groups[g];
        if (!group.bounded) {
            for (std::size_t c = group.head; c != kNone; c = m_next[c])
                group.bounds = unite(group.bounds, batchBounds(m_batches[c]));
            group.bounded = true;
        }
        if (!overlaps(bounds, group.bounds)) continue;
        for (std::size_t c = group.head; c != kNone; c = m_next[c]) {
            const DrawBatch& between = m_batches[c];
            for (std::size_t q = between.firstIndex; q < between.firstIndex + between.indexCount; q += per) {
                const Rect other = pieceBounds(q);
                if (!overlaps(bounds, other)) continue;
                for (std::size_t p = moving.firstIndex; p < moving.firstIndex + moving.indexCount; p += per) {
                    if (++tests > kJoinTests || overlaps(pieceBounds(p), other)) return false;
                }
            }
        }
    }
    return true;
}

void DrawList::joinBatches() {
    m_groups.clear();
    m_next.assign(m_batches.size(), kNone);
    std::size_t clip = 0, barrier = 0; // groups before `barrier` take no more batches
    for (std::size_t b = 0; b < m_batches.size(); ++b) {
        for (; clip < m_clips.size() && m_clips[clip].beforeBatch == b; ++clip) {
            m_clips[clip].beforeBatch = uint32_t(m_groups.size());
            barrier = m_groups.size();
        }
        const DrawBatch& batch = m_batches[b];
        if (batch.indexCount == 0) continue;
        // A program of its own may move its vertices anywhere: nothing passes it either way.
        if (batch.program) barrier = m_groups.size();
        // Bounds are worked out only when something lies between a batch and the one it may
        // join: a frame of one sheet never needs them.
        Rect bounds;
        bool bounded = false;
        std::size_t target = kNone;
        const std::size_t stop =
            std::max(barrier, m_groups.size() - std::min(m_groups.size(), kJoinLookBack));
        for (std::size_t g = m_groups.size(); !batch.program && g > stop; --g) {
            if (!sameState(m_batches[m_groups[g - 1].head], batch)) continue;
            if (g < m_groups.size()) bounds = batchBounds(batch), bounded = true;
            // The nearest of the same state only: an earlier one would jump over more.
            if (overlapsNoneFrom(b, bounds, g)) target = g - 1;
            break;
        }
        if (target == kNone) {
            m_groups.push_back({b, b, bounds, bounded});
        } else {
            Group& group = m_groups[target];
            m_next[group.tail] = b;
            group.tail = b;
            if (!bounded) group.bounded = false; // worked out again when needed
            group.bounds = unite(group.bounds, bounds);
        }
        if (batch.program) barrier = m_groups.size();
    }
    for (; clip < m_clips.size(); ++clip)
        m_clips[clip].beforeBatch = uint32_t(m_groups.size());

    // Groups that are one batch still in its place stay where they lie; from the first that is
    // not, the groups are laid out in order, each one range: quads move their vertices,
    // triangles their indices.
    std::size_t kept = 0, out = 0;
    for (; kept < m_groups.size(); ++kept) {
        const DrawBatch& batch = m_batches[m_groups[kept].head];
        if (m_next[m_groups[kept].head] != kNone || batch.firstIndex != out) break;
        out += batch.indexCount;
    }
    m_joined.clear();
    for (std::size_t g = 0; g < kept; ++g)
        m_joined.push_back(m_batches[m_groups[g].head]);
    const std::size_t from = out;
    if (m_quadsOnly) {
        if (m_spareVertices.size() < m_vertexCount) m_spareVertices.resize(m_vertices.size());
    } else if (m_spareIndices.size() < m_indexCount) {
        m_spareIndices.resize(m_indices.size());
    }
    for (std::size_t g = kept; g < m_groups.size(); ++g) {
        DrawBatch joined = m_batches[m_groups[g].head];
        joined.firstIndex = uint32_t(out);
        for (std::size_t c = m_groups[g].head; c != kNone; c = m_next[c]) {
            const DrawBatch& batch = m_batches[c];
            if (m_quadsOnly)
                std::ranges::copy(quadVertices(batch), m_spareVertices.data() + (out - from) / 6 * 4);
            else
                std::copy_n(m_indices.data() + batch.firstIndex, batch.indexCount,
                            m_spareIndices.data() + (out - from));
            out += batch.indexCount;
        }
        joined.indexCount = uint32_t(out - joined.firstIndex);
        m_joined.push_back(joined);
    }
    if (m_quadsOnly)
        std::copy_n(m_spareVertices.data(), (out - from) / 6 * 4, m_vertices.data() + from / 6 * 4);
    else
        std::copy_n(m_spareIndices.data(), out - from, m_indices.data() + from);
    m_batches.swap(m_joined);
    m_indexCount = out;
    if (m_quadsOnly) m_vertexCount = out / 6 * 4;
}

double DrawList::coveredArea(const Rect& view) const {
    std::vector<Vec2> points, spare;
    double area = 0;
    if (m_quadsOnly) {
        for (std::size_t q = 0; q + 3 < m_vertexCount; q += 4) {
            const Vertex* v = m_vertices.data() + q; // bl, br, tl, tr: round the edge bl, br, tr, tl
            points.assign({{v[0].x, v[0].y}, {v[1].x, v[1].y}, {v[3].x, v[3].y}, {v[2].x, v[2].y}});
            area += clippedArea(points, spare, view);
        }
        return area;
    }
    for (std::size_t i = 0; i + 2 < m_indexCount; i += 3) {
        points.clear();
        for (std::size_t k = i; k < i + 3; ++k)
            points.push_back({m_vertices[m_indices[k]].x, m_vertices[m_indices[k]].y});
        area += clippedArea(points, spare, view);
    }
    return area;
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
