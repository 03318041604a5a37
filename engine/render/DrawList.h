#pragma once
// What a visit of the scene produces: interleaved vertices plus batches.
// Consecutive quads that share texture, blend function and program extend the
// previous batch, so a frame of one sheet goes out in one draw call; joinBatches()
// then pulls later batches back into earlier ones where nothing in between overlaps.
#include "engine/base/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture2D;
class GLProgram;

// GL blend factors, kept as their GL enum values so the renderer passes them straight through.
struct BlendFunc {
    uint32_t src = 1;      // GL_ONE: textures are premultiplied
    uint32_t dst = 0x0303; // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc premultiplied() { return {1, 0x0303}; }
    static constexpr BlendFunc straightAlpha() { return {0x0302, 0x0303}; } // SRC_ALPHA, 1-SRC_ALPHA
    static constexpr BlendFunc additive() { return {0x0302, 1}; }           // SRC_ALPHA, ONE
    static constexpr BlendFunc disabled() { return {1, 0}; }
};

struct Vertex {
    float x, y;    // world (design) units
    float u, v;    // texture coordinates
    Color4B color; // always premultiplied (rgb *= a), like every texture: fill it with premultiplied()
};

// The one colour rule of the engine: vertex colours carry premultiplied alpha.
constexpr Color4B premultiplied(Color4B c) {
    auto m = [a = c.a](uint8_t v) { return uint8_t((v * a + 127) / 255); };
    return {m(c.r), m(c.g), m(c.b), c.a};
}
static_assert(sizeof(Vertex) == 20);

// Four corners: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

// Whether an opaque quad of `area` (design units²) goes out with blending off: a big one saves
// the GPU reading what lies under it; a small one keeps the usual blend, so it still batches
// with the see-through pictures of its sheet.
constexpr bool drawsUnblended(float area) {
    return area >= 256.f * 256.f;
}

// A quad's two triangles over its corners bl, br, tl, tr: bl-br-tl, tl-br-tr.
inline constexpr uint32_t kQuadCorners[6] = {0, 1, 2, 2, 1, 3};

struct DrawBatch {
    Texture2D* texture = nullptr; // null: untextured (colour only)
    GLProgram* program = nullptr; // null: the default position-texture-colour program
    BlendFunc blend;
    uint32_t firstIndex = 0; // into indices()
    uint32_t indexCount = 0;
    constexpr bool operator==(const DrawBatch&) const = default;
};

// Sets the clip rectangle for the batches that follow, in pixels of the current target with
// the origin at the bottom left (y up, like design space); enabled == false ends clipping.
struct ClipChange {
    uint32_t beforeBatch;
    bool enabled;
    Rect windowRect;
    constexpr bool operator==(const ClipChange&) const = default;
};

class DrawList {
  public:
    void clear();
    void reserveQuads(std::size_t n);
    void addQuad(const Quad& quad, Texture2D* texture, BlendFunc blend, GLProgram* program = nullptr);
    // Appends a quad (batched as addQuad does) and returns its four vertices, bl, br, tl, tr,
    // for the caller to fill in place; valid until the next addition.
    Vertex* appendQuad(Texture2D* texture, BlendFunc blend, GLProgram* program = nullptr);
    // Arbitrary triangles (nine-slice, progress bars, particles use quads; this is for the rest).
    void addTriangles(const Vertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                      std::size_t indexCount, Texture2D* texture, BlendFunc blend,
                      GLProgram* program = nullptr);
    void pushClip(const Rect& windowRect);
    void popClip();
    // Whether a clip rectangle is in force for what is added now.
    bool clipping() const { return !m_clipStack.empty(); }
    // Says the quad just added is opaque: when it is an axis-aligned rectangle outside any clip,
    // what was drawn before it wholly inside it cannot show.
    void markOpaque();
    // Drops what later opaque quads cover within `view` (design units, the part that shows):
    // those triangles collapse to nothing, and batches left with nothing to draw shrink or
    // empty (index count 0). Call once the list is filled.
    void hideCovered(const Rect& view);
    // Moves each batch back into the nearest earlier one of the same texture, blend and program
    // when none of its pieces overlaps a piece drawn between the two, so the picture stays the
    // same with fewer draw calls. Looks back a few batches only, never across a clip change or a
    // batch with its own program; drops empty batches. Call once the list is filled and hidden.
    void joinBatches();

    std::span<const Vertex> vertices() const { return {m_vertices.data(), m_vertexCount}; }
    // True until the first addTriangles since clear(): then every batch indexes quads in order,
    // quad q with 4q + kQuadCorners, and the renderer uses its fixed index buffer. The pattern is
    // only written out (indices() non-empty) once triangles join in.
    bool quadsOnly() const { return m_quadsOnly; }
    std::span<const uint32_t> indices() const { return {m_indices.data(), m_quadsOnly ? 0 : m_indexCount}; }
    // The vertices of `batch`'s quads, four a quad, in a list that is quadsOnly().
    std::span<const Vertex> quadVertices(const DrawBatch& batch) const {
        return {m_vertices.data() + batch.firstIndex / 6 * 4, batch.indexCount / 6 * 4};
    }
    const std::vector<DrawBatch>& batches() const { return m_batches; }
    const std::vector<ClipChange>& clips() const { return m_clips; }
    std::size_t quadCount() const { return m_quadsOnly ? m_vertexCount / 4 : m_quadCount; }
    // Sum of the triangles' areas inside `view` in design units, overlaps counted each time.
    double coveredArea(const Rect& view) const;

  private:
    DrawBatch& batchFor(Texture2D* texture, BlendFunc blend, GLProgram* program) {
        if (!m_breakBatch && !m_batches.empty()) {
            DrawBatch& last = m_batches.back();
            if (last.texture == texture && last.program == program && last.blend == blend) return last;
        }
        return newBatch(texture, blend, program);
    }
    DrawBatch& newBatch(Texture2D* texture, BlendFunc blend, GLProgram* program);
    struct Cover {
        Rect rect;
        std::size_t firstIndex; // of the covering quad: only what comes before it is hidden
    };
    static bool coveredLater(const Rect& box, std::size_t at, std::span<const Cover> covers);
    // The bounds of the piece (quad in a quads-only list, else triangle) whose indices start at `at`.
    Rect pieceBounds(std::size_t at) const;
    // Batches that joinBatches draws as one: a chain of batch numbers through m_next.
    struct Group {
        std::size_t head, tail;
        Rect bounds;  // of every piece in the chain, once bounded
        bool bounded; // false: not worked out yet
    };
    Rect batchBounds(const DrawBatch& batch) const;
    // Whether batch `b` of `bounds` overlaps nothing in the groups from `from` on.
    bool overlapsNoneFrom(std::size_t b, const Rect& bounds, std::size_t from);
    // Makes room for n more vertices and m more indices.
    void reserveMore(std::size_t n, std::size_t m);

    // Storage only grows: the counts say how much of it this frame uses, so a frame of
    // thousands of quads neither reallocates nor clears memory it is about to overwrite.
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::size_t m_vertexCount = 0, m_indexCount = 0;
    std::vector<DrawBatch> m_batches;
    std::vector<ClipChange> m_clips;
    std::vector<Rect> m_clipStack;
    std::size_t m_quadCount = 0; // counted only once triangles join in: till then 4 vertices a quad
    std::vector<Cover> m_covers;
    std::vector<uint8_t> m_hidden; // per quad (quads only) or triangle, while hiding
    // joinBatches' scratch: groups in draw order, each group's batches chained through m_next.
    std::vector<Group> m_groups;
    std::vector<std::size_t> m_next;
    std::vector<DrawBatch> m_joined;
    std::vector<Vertex> m_spareVertices;
    std::vector<uint32_t> m_spareIndices;
    bool m_breakBatch = false;
    bool m_quadsOnly = true;
};

// Inline: this runs for every sprite of every frame.
inline Vertex* DrawList::appendQuad(Texture2D* texture, BlendFunc blend, GLProgram* program) {
    DrawBatch& batch = batchFor(texture, blend, program);
    const auto base = static_cast<uint32_t>(m_vertexCount);
    if (m_quadsOnly) {
        if (m_vertexCount + 4 > m_vertices.size()) reserveMore(4, 0);
    } else {
        if (m_vertexCount + 4 > m_vertices.size() || m_indexCount + 6 > m_indices.size()) reserveMore(4, 6);
        uint32_t* i = m_indices.data() + m_indexCount;
        for (int k = 0; k < 6; ++k)
            i[k] = base + kQuadCorners[k];
        ++m_quadCount;
    }
    m_indexCount += 6;
    batch.indexCount += 6;
    m_vertexCount += 4;
    return m_vertices.data() + base;
}

} // namespace engine
