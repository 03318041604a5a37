#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

Quad quadAt(float x) {
    const Color4B c{1, 2, 3, 4};
    return {{x, 0, 0, 1, c}, {x + 1, 0, 1, 1, c}, {x, 1, 0, 0, c}, {x + 1, 1, 1, 0, c}};
}

// Every quad's six indices point at its own four vertices, in bl-br-tl / tl-br-tr order.
void expectQuadIndices(const DrawList& list, std::size_t quads) {
    ASSERT_GE(list.indices().size(), quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const auto base = static_cast<uint32_t>(q * 4);
        const uint32_t expected[] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
        for (std::size_t k = 0; k < 6; ++k)
            ASSERT_EQ(list.indices()[q * 6 + k], expected[k]) << "quad " << q;
    }
}

// A list of quads alone writes no indices (the renderer's fixed pattern serves), but counts them.
void expectQuadsIndexed(const DrawList& list, std::size_t quads, float firstX) {
    ASSERT_EQ(list.vertices().size(), quads * 4);
    EXPECT_TRUE(list.quadsOnly());
    EXPECT_TRUE(list.indices().empty());
    std::size_t counted = 0;
    for (const DrawBatch& batch : list.batches())
        counted += batch.indexCount;
    EXPECT_EQ(counted, quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const auto base = static_cast<uint32_t>(q * 4);
        EXPECT_FLOAT_EQ(list.vertices()[base].x, firstX + static_cast<float>(q)) << "quad " << q;
        EXPECT_FLOAT_EQ(list.vertices()[base + 3].y, 1) << "quad " << q;
    }
}

} // namespace

TEST(DrawList, ClearedListRefillsFromTheStartAndGrowsPastWhatItHeld) {
    RefPtr<Texture2D> sheet = Texture2D::create(2, 2, std::vector<uint8_t>(16, 255));
    DrawList list;
    for (int i = 0; i < 3; ++i)
        list.addQuad(quadAt(100 + static_cast<float>(i)), sheet.get(), BlendFunc::premultiplied());
    expectQuadsIndexed(list, 3, 100);

    // A new frame reuses the storage: nothing of the old one may show through.
    list.clear();
    EXPECT_TRUE(list.vertices().empty());
    EXPECT_TRUE(list.indices().empty());
    EXPECT_TRUE(list.batches().empty());
    list.addQuad(quadAt(0), sheet.get(), BlendFunc::premultiplied());
    expectQuadsIndexed(list, 1, 0);

    // Far past the earlier high-water mark, written in place as a sprite does.
    constexpr std::size_t kMany = 1000;
    for (std::size_t i = 1; i < kMany; ++i) {
        Vertex* v = list.appendQuad(sheet.get(), BlendFunc::premultiplied());
        const Quad q = quadAt(static_cast<float>(i));
        v[0] = q.bl, v[1] = q.br, v[2] = q.tl, v[3] = q.tr;
    }
    expectQuadsIndexed(list, kMany, 0);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].firstIndex, 0u);
    EXPECT_EQ(list.batches()[0].indexCount, kMany * 6);
    EXPECT_EQ(list.quadCount(), kMany);

    // Triangles after the quads index from where the quads end, in a batch of their own.
    const Vertex tri[3] = {{0, 0, 0, 0, {}}, {1, 0, 0, 0, {}}, {0, 1, 0, 0, {}}};
    const uint16_t order[3] = {2, 1, 0};
    list.addTriangles(tri, 3, order, 3, nullptr, BlendFunc::premultiplied());
    EXPECT_FALSE(list.quadsOnly());
    ASSERT_EQ(list.vertices().size(), kMany * 4 + 3);
    ASSERT_EQ(list.indices().size(), kMany * 6 + 3);
    expectQuadIndices(list, kMany); // the quads before the triangles are written out now
    EXPECT_EQ(list.indices()[kMany * 6], kMany * 4 + 2);
    EXPECT_EQ(list.indices()[kMany * 6 + 2], kMany * 4);
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[1].firstIndex, kMany * 6);
    EXPECT_EQ(list.batches()[1].indexCount, 3u);
    EXPECT_EQ(list.quadCount(), kMany) << "triangles are not quads";

    // Quads after triangles write their own indices.
    list.addQuad(quadAt(5), sheet.get(), BlendFunc::premultiplied());
    ASSERT_EQ(list.indices().size(), kMany * 6 + 9);
    const auto base = static_cast<uint32_t>(kMany * 4 + 3);
    const uint32_t expected[] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(list.indices()[kMany * 6 + 3 + k], expected[k]);
    EXPECT_EQ(list.quadCount(), kMany + 1);
    list.clear();
    EXPECT_TRUE(list.quadsOnly());
    EXPECT_EQ(list.quadCount(), 0u);
}

namespace {

Quad box(float x0, float y0, float x1, float y1) {
    const Color4B c{255, 255, 255, 255};
    return {{x0, y0, 0, 1, c}, {x1, y0, 1, 1, c}, {x0, y1, 0, 0, c}, {x1, y1, 1, 0, c}};
}

// What is drawn in one case: each piece a quad, opaque ones marked so, some under a clip.
struct Piece {
    Quad quad;
    bool opaque = false;
    bool clipped = false;
    bool ownProgram = false;
};

} // namespace

// A piece drawn first is hidden only where opaque quads drawn after it cover all of it that
// shows in the view; everything else, and every batch's order, stays.
TEST(DrawList, OpaqueQuadsHideWhatTheyWhollyCoverInTheView) {
    const Rect view{0, 0, 100, 100};
    const Quad rotated = {{50, 0, 0, 1, {}}, {100, 50, 1, 1, {}}, {0, 50, 0, 0, {}}, {50, 100, 1, 0, {}}};
    auto* program = reinterpret_cast<GLProgram*>(0x10); // only compared, never used
    const struct Case {
        const char* what;
        std::vector<Piece> pieces; // the first is the one that may be hidden
        bool hidden;
    } cases[] = {
        {"inside a later opaque quad", {{box(10, 10, 20, 20)}, {box(0, 0, 50, 50), true}}, true},
        {"past its edge", {{box(10, 10, 60, 20)}, {box(0, 0, 50, 50), true}}, false},
        {"under a quad that is not opaque", {{box(10, 10, 20, 20)}, {box(0, 0, 50, 50)}}, false},
        {"drawn after the opaque quad", {{box(0, 0, 50, 50), true}, {box(10, 10, 20, 20)}}, false},
        {"inside two opaque quads together",
         {{box(0, 0, 100, 100)}, {box(0, 0, 100, 60), true}, {box(0, 50, 100, 100), true}},
         true},
        {"where two opaque quads leave a gap",
         {{box(0, 0, 100, 100)}, {box(0, 0, 100, 40), true}, {box(0, 50, 100, 100), true}},
         false},
        {"sticking out of the view, the rest covered",
         {{box(-50, 0, 100, 300)}, {box(0, 0, 100, 100), true}},
         true},
        {"under an opaque quad inside a clip",
         {{box(10, 10, 20, 20)}, {box(0, 0, 50, 50), true, true}},
         false},
        {"under a turned opaque quad", {{box(40, 40, 60, 60)}, {rotated, true}}, false},
        {"drawn with its own program",
         {{box(10, 10, 20, 20), false, false, true}, {box(0, 0, 50, 50), true}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const Piece& p = c.pieces[i];
            if (p.clipped) list.pushClip({0, 0, 100, 100});
            // Each piece a batch of its own (another texture), as pictures of a screen are.
            list.addQuad(p.quad, reinterpret_cast<Texture2D*>(0x100 + i * 0x10),
                         p.opaque ? BlendFunc::disabled() : BlendFunc::premultiplied(),
                         p.ownProgram ? program : nullptr);
            if (p.opaque) list.markOpaque();
            if (p.clipped) list.popClip();
        }
        const double before = list.coveredArea(view);
        DrawList alone;
        alone.addQuad(c.pieces[0].quad, nullptr, BlendFunc::premultiplied());
        const double first = alone.coveredArea(view);
        list.hideCovered(view);
        ASSERT_EQ(list.batches().size(), c.pieces.size());
        EXPECT_EQ(list.batches()[0].indexCount, c.hidden ? 0u : 6u);
        for (std::size_t i = 1; i < c.pieces.size(); ++i)
            EXPECT_EQ(list.batches()[i].indexCount, 6u) << "piece " << i;
        EXPECT_NEAR(list.coveredArea(view), before - (c.hidden ? first : 0), 1e-6);
    }
}

// Hidden pieces inside a batch collapse to nothing; the batch keeps what lies between the
// first and the last piece still shown, also once triangles joined the list.
TEST(DrawList, HiddenPiecesLeaveTheirBatchWithWhatStillShows) {
    const Rect view{0, 0, 100, 100};
    for (const bool withTriangles : {false, true}) {
        SCOPED_TRACE(withTriangles ? "with triangles" : "quads only");
        DrawList list;
        auto* sheet = reinterpret_cast<Texture2D*>(0x100);
        list.addQuad(box(1, 1, 2, 2), sheet, BlendFunc::premultiplied());     // hidden
        list.addQuad(box(60, 60, 70, 70), sheet, BlendFunc::premultiplied()); // shows
        list.addQuad(box(3, 3, 4, 4), sheet, BlendFunc::premultiplied());     // hidden
        list.addQuad(box(80, 80, 90, 90), sheet, BlendFunc::premultiplied()); // shows
        list.addQuad(box(5, 5, 6, 6), sheet, BlendFunc::premultiplied());     // hidden
        if (withTriangles) {
            const Vertex corners[] = {{1, 1, 0, 0, {}}, {9, 1, 0, 0, {}}, {1, 9, 0, 0, {}}};
            const uint16_t triangle[] = {0, 1, 2};
            list.addTriangles(corners, 3, triangle, 3, nullptr, BlendFunc::premultiplied());
        }
        list.addQuad(box(0, 0, 50, 50), nullptr, BlendFunc::disabled());
        list.markOpaque();
        list.hideCovered(view);
        const auto& batches = list.batches();
        ASSERT_EQ(batches.size(), withTriangles ? 3u : 2u);
        EXPECT_EQ(batches[0].firstIndex, 6u);
        EXPECT_EQ(batches[0].indexCount, 18u);
        if (withTriangles) {
            EXPECT_EQ(batches[1].indexCount, 0u) << "the triangle is covered too";
        }
        EXPECT_NEAR(list.coveredArea(view), 100 + 100 + 2500, 1e-6)
            << "the hidden quad between counts nothing";
        EXPECT_EQ(list.batches().back().indexCount, 6u);
    }
}

// Only what lands in the view counts: the GPU draws nothing outside it.
TEST(DrawList, CoveredAreaCountsOnlyWhatFallsInTheView) {
    DrawList list;
    list.addQuad(box(-50, 0, 50, 10), nullptr, BlendFunc::premultiplied());
    list.addQuad(box(200, 200, 300, 300), nullptr, BlendFunc::premultiplied());
    EXPECT_NEAR(list.coveredArea({0, 0, 100, 100}), 500, 1e-6);
    const Vertex corners[] = {{0, 0, 0, 0, {}}, {200, 0, 0, 0, {}}, {0, 200, 0, 0, {}}};
    const uint16_t triangle[] = {0, 1, 2};
    list.addTriangles(corners, 3, triangle, 3, nullptr, BlendFunc::premultiplied());
    // The triangle's corner beyond the view is cut off at the view's edges: 100 × 100 is inside.
    EXPECT_NEAR(list.coveredArea({0, 0, 100, 100}), 500 + 10000, 1e-3);
}

namespace {

// A piece for joinBatches: a rectangle (or the triangle of its lower-left half) on one of a few
// textures; `mark` is its number, written into its colour so the picture can name it.
struct Drawn {
    int texture; // 0..9; 10: its own program
    Rect rect;
    bool triangle = false;
    bool clipped = false;
};

Quad marked(const Rect& r, uint8_t mark) {
    const Color4B c{mark, 0, 0, 255};
    return {{r.minX(), r.minY(), 0, 1, c},
            {r.maxX(), r.minY(), 1, 1, c},
            {r.minX(), r.maxY(), 0, 0, c},
            {r.maxX(), r.maxY(), 1, 0, c}};
}

bool inside(Vec2 p, const Vertex& a, const Vertex& b, const Vertex& c) {
    auto side = [&](const Vertex& u, const Vertex& v) {
        return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// For each sample point of a 60 x 20 grid, the marks of the pieces drawn over it in draw order,
// and for each piece the texture it is drawn with: two lists draw the same picture when these agree.
struct Picture {
    std::vector<std::vector<int>> stacks;
    std::vector<std::pair<int, Texture2D*>> textures;
    bool operator==(const Picture&) const = default;
};

Picture picture(const DrawList& list) {
    Picture out;
    out.stacks.resize(60 * 20);
    for (const DrawBatch& batch : list.batches()) {
        for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; i += 3) {
            auto corner = [&](uint32_t k) -> const Vertex& {
                return list
                    .vertices()[list.quadsOnly() ? k / 6 * 4 + kQuadCorners[k % 6] : list.indices()[k]];
            };
            const Vertex &a = corner(i), &b = corner(i + 1), &c = corner(i + 2);
            out.textures.emplace_back(a.color.r, batch.texture);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 60; ++x) {
                    std::vector<int>& stack = out.stacks[std::size_t(y * 60 + x)];
                    // A quad's two triangles share a diagonal: one mark for both.
                    if (inside({x + 0.5f, y + 0.5f}, a, b, c) && (stack.empty() || stack.back() != a.color.r))
                        stack.push_back(a.color.r);
                }
        }
    }
    std::sort(out.textures.begin(), out.textures.end());
    out.textures.erase(std::unique(out.textures.begin(), out.textures.end()), out.textures.end());
    return out;
}

std::size_t drawCalls(const DrawList& list) {
    return std::size_t(std::count_if(list.batches().begin(), list.batches().end(),
                                     [](const DrawBatch& b) { return b.indexCount > 0; }));
}

} // namespace

// A batch joins an earlier one of its texture only where it overlaps nothing drawn between them:
// fewer draw calls, the same picture.
TEST(DrawList, LaterBatchesJoinEarlierOnesOnlyOverWhatTheyDoNotOverlap) {
    auto* program = reinterpret_cast<GLProgram*>(0x10); // only compared, never used
    const Rect a{0, 0, 10, 10}, b{20, 0, 10, 10}, c{40, 0, 10, 10};
    const struct Case {
        const char* what;
        std::vector<Drawn> pieces;
        std::size_t calls;
    } cases[] = {
        {"apart: the sheet's second quad joins its first", {{0, a}, {1, b}, {0, c}}, 2},
        {"over the text between: stays after it", {{0, a}, {1, b}, {0, {25, 5, 20, 2}}}, 3},
        {"over only the quad it joins", {{0, a}, {1, b}, {0, {5, 5, 10, 10}}}, 2},
        {"edge to edge with the text between", {{0, a}, {1, b}, {0, {30, 0, 10, 10}}}, 2},
        {"a picture before them stays in its place", {{2, {0, 12, 5, 5}}, {0, a}, {1, b}, {0, c}}, 3},
        {"sheet and text taking turns", {{0, a}, {1, b}, {0, c}, {1, {0, 12, 5, 5}}, {0, {20, 12, 5, 5}}}, 2},
        {"three pictures, the middle one overlapped",
         {{0, a}, {1, b}, {2, c}, {1, {42, 2, 5, 5}}, {0, {20, 12, 5, 5}}},
         4},
        {"across a clip: stays", {{0, a}, {1, b, false, true}, {0, c}}, 3},
        {"both in one clip", {{0, a, false, true}, {1, b, false, true}, {0, c, false, true}}, 2},
        {"across a piece with its own program: stays", {{0, a}, {10, b}, {0, c}}, 3},
        {"beyond the look-back: stays",
         {{0, {0, 0, 5, 5}},
          {1, {6, 0, 5, 5}},
          {2, {12, 0, 5, 5}},
          {3, {18, 0, 5, 5}},
          {4, {24, 0, 5, 5}},
          {5, {30, 0, 5, 5}},
          {6, {36, 0, 5, 5}},
          {7, {42, 0, 5, 5}},
          {8, {48, 0, 5, 5}},
          {0, {54, 0, 5, 5}}},
         10},
        {"triangles between, apart", {{0, a}, {1, b, true}, {0, c}}, 2},
        {"a triangle that joins, past the corner the triangle leaves open",
         {{0, a}, {1, b, true}, {0, {31, 6, 3, 3}, true}},
         2},
        {"within the bounds of the triangle between, off its edge: stays",
         {{0, a}, {1, b, true}, {0, {26, 6, 3, 3}}},
         3},
        {"a triangle over a triangle between", {{0, a}, {1, b, true}, {0, {21, 1, 3, 3}, true}}, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DrawList list;
        for (std::size_t i = 0; i < k.pieces.size(); ++i) {
            const Drawn& p = k.pieces[i];
            auto* texture = reinterpret_cast<Texture2D*>(0x100 + p.texture * 0x10);
            GLProgram* own = p.texture == 10 ? program : nullptr;
            // Neighbours in a clip share it.
            if (p.clipped && (i == 0 || !k.pieces[i - 1].clipped)) list.pushClip({0, 0, 100, 100});
            const Quad q = marked(p.rect, uint8_t(i + 1));
            if (p.triangle) {
                const Vertex corners[3] = {q.bl, q.br, q.tl};
                const uint16_t order[3] = {0, 1, 2};
                list.addTriangles(corners, 3, order, 3, texture, BlendFunc::premultiplied(), own);
            } else {
                list.addQuad(q, texture, BlendFunc::premultiplied(), own);
            }
            if (p.clipped && (i + 1 == k.pieces.size() || !k.pieces[i + 1].clipped)) list.popClip();
        }
        const Picture before = picture(list);
        std::vector<ClipChange> clips = list.clips();
        list.joinBatches();
        EXPECT_EQ(drawCalls(list), k.calls);
        EXPECT_TRUE(picture(list) == before);
        // Clips keep their place in the drawing: they still come before the same pieces.
        ASSERT_EQ(list.clips().size(), clips.size());
        for (std::size_t i = 0; i < clips.size(); ++i)
            EXPECT_LE(list.clips()[i].beforeBatch, clips[i].beforeBatch);
    }
}
