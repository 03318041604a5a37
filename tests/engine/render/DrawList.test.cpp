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

    // Quads after triangles write their own indices.
    list.addQuad(quadAt(5), sheet.get(), BlendFunc::premultiplied());
    ASSERT_EQ(list.indices().size(), kMany * 6 + 9);
    const auto base = static_cast<uint32_t>(kMany * 4 + 3);
    const uint32_t expected[] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(list.indices()[kMany * 6 + 3 + k], expected[k]);
    list.clear();
    EXPECT_TRUE(list.quadsOnly());
}
