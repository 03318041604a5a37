/*
 * Checks the drawing layer without a GPU: how a DrawList groups quads into draw calls, how
 * NullRenderer counts them, when textures and render targets are refused, and how colours are
 * premultiplied. The batching cases form a table of steps; the parameterized test replays one row
 * into a DrawList, draws it through a fresh NullRenderer and compares the statistics. Drawing
 * happens between beginTarget and endTarget, with a null target standing for the screen. The
 * content scale factor outlives a test, so the test that changes it ends by setting it to 1.
 */
#include "engine/render/DrawList.h"
#include "engine/render/GLProgram.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"
#include "engine/render/ContentScale.h"
#include "engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Corners go (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1), with v running from 1 at y down to 0
// at y + 1.
Quad quadAt(float x, float y) {
    Color4B white{};
    return {{x, y, 0, 1, white}, {x + 1, y, 1, 1, white}, {x, y + 1, 0, 0, white}, {x + 1, y + 1, 1, 0, white}};
}

// Gives four bytes per texel, the length create demands; size_t comes first so that the product
// isn't computed in int.
RefPtr<Texture2D> texture(int w, int h) {
    return Texture2D::create(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255));
}

} // namespace

// One step of building a list: a quad with a texture/blend/program choice, or a clip change.
struct Step {
    enum Kind { QuadA, QuadB, QuadAAdditive, QuadAProgram, Untextured, Push, Pop } kind;
};

struct BatchCase {
    const char* name;
    std::vector<Step::Kind> steps;
    uint32_t drawCalls;
};

void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

class Batching : public ::testing::TestWithParam<BatchCase> {};

TEST_P(Batching, ConsecutiveQuadsShareADrawCallUntilSomethingChanges) {
    auto a = texture(4, 4), b = texture(4, 4);
    RefPtr<GLProgram> program = GLProgram::createWithSources("v", "f");
    DrawList list;
    float x = 0;
    for (Step::Kind k : GetParam().steps) {
        switch (k) {
        case Step::QuadA: list.addQuad(quadAt(x, 0), a.get(), BlendFunc::premultiplied()); break;
        case Step::QuadB: list.addQuad(quadAt(x, 0), b.get(), BlendFunc::premultiplied()); break;
        case Step::QuadAAdditive: list.addQuad(quadAt(x, 0), a.get(), BlendFunc::additive()); break;
        case Step::QuadAProgram: list.addQuad(quadAt(x, 0), a.get(), BlendFunc::premultiplied(), program.get()); break;
        case Step::Untextured: list.addQuad(quadAt(x, 0), nullptr, BlendFunc::premultiplied()); break;
        case Step::Push: list.pushClip({0, 0, 10, 10}); break;
        case Step::Pop: list.popClip(); break;
        }
        // Clip steps move x on too, so no two quads of a list cover the same place.
        x += 1;
    }
    NullRenderer renderer;
    renderer.beginTarget(nullptr, {});
    renderer.draw(list, {{100, 100}, {0, 0, 100, 100}});
    renderer.endTarget();
    EXPECT_EQ(renderer.lastStats().drawCalls, GetParam().drawCalls);
    // Quads and vertices must not depend on how the list was split: three quads give 3 and 12
    // whether they took one call or three.
    EXPECT_EQ(renderer.lastStats().quads, list.quadCount());
    EXPECT_EQ(renderer.lastStats().vertices, list.quadCount() * 4);
}

using S = Step;
// Batches join neighbours and are not reordered: A, B, A costs 3 calls although two quads share a
// texture. A pop ends a batch just as a push does, and an empty push and pop pair still separates
// the quads around it, giving 2 calls, but adds none of its own.
INSTANTIATE_TEST_SUITE_P(
    DrawList, Batching,
    ::testing::Values(BatchCase{"sameTextureBlendProgram", {S::QuadA, S::QuadA, S::QuadA}, 1},
                      BatchCase{"textureChangeSplits", {S::QuadA, S::QuadB, S::QuadA}, 3},
                      BatchCase{"blendChangeSplits", {S::QuadA, S::QuadAAdditive, S::QuadAAdditive}, 2},
                      BatchCase{"programChangeSplits", {S::QuadA, S::QuadAProgram}, 2},
                      BatchCase{"untexturedIsItsOwnBatch", {S::Untextured, S::Untextured, S::QuadA}, 2},
                      BatchCase{"clipSplitsEvenWithSameTexture", {S::QuadA, S::Push, S::QuadA, S::Pop, S::QuadA}, 3},
                      BatchCase{"emptyClipAddsNoCall", {S::QuadA, S::Push, S::Pop, S::QuadA}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NullRenderer, StatsRestartWithEachScreenFrameAndCountTargets) {
    auto a = texture(2, 2);
    DrawList list;
    list.addQuad(quadAt(0, 0), a.get(), BlendFunc::premultiplied());
    NullRenderer renderer;
    RefPtr<RenderTarget> target = RenderTarget::create(8, 8);
    renderer.beginTarget(nullptr, {});
    renderer.draw(list, {{1, 1}, {0, 0, 1, 1}});
    // Opening an off-screen target inside the screen's frame keeps the count going, 1 + 1 = 2; the
    // next beginTarget with null sets it back to 0.
    renderer.beginTarget(target.get(), {});
    renderer.draw(list, {{1, 1}, {0, 0, 8, 8}});
    renderer.endTarget();
    renderer.endTarget();
    EXPECT_EQ(renderer.lastStats().drawCalls, 2u);
    renderer.beginTarget(nullptr, {});
    EXPECT_EQ(renderer.lastStats().drawCalls, 0u);
    // Starting at -1 shows that readPixels writes the size even when it has no pixels to return.
    int w = -1, h = -1;
    EXPECT_TRUE(renderer.readPixels(w, h).empty());
    EXPECT_EQ(w, 0);
}

TEST(Texture2D, WorksWithoutGLAndRefusesBadSizes) {
    test::LogCapture log;
    // Content size is pixels divided by this factor: 13 / 1.3 = 10 and 26 / 1.3 = 20.
    setContentScaleFactor(1.3f);
    auto t = texture(13, 26);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->glName(), 0u);
    EXPECT_FLOAT_EQ(t->contentSize().width, 10.f);
    EXPECT_FLOAT_EQ(t->contentSize().height, 20.f);

    EXPECT_EQ(Texture2D::create(0, 4, {}), nullptr);
    EXPECT_EQ(Texture2D::create(2, 2, std::vector<uint8_t>(15)), nullptr);
    // One texel over the limit, with a buffer of the right length, so the width alone causes the
    // refusal.
    int big = NullRenderer::kMaxTextureSize + 1;
    EXPECT_EQ(Texture2D::create(big, 1, std::vector<uint8_t>(size_t(big) * 4)), nullptr);
    // Counted before the RenderTarget call, so the three are the zero width, the 15 bytes where 16
    // are needed, and the oversized width.
    EXPECT_EQ(log.countContaining("refused"), 3u);
    EXPECT_EQ(RenderTarget::create(-1, 5), nullptr);

    setContentScaleFactor(0); // refused: sizes would divide by it
    EXPECT_FLOAT_EQ(contentScaleFactor(), 1.3f);
    setContentScaleFactor(1);
}

// Each channel becomes channel × alpha / 255: 128 × 128 / 255 is about 64.25 and is stored as 64.
// Full alpha changes nothing, and zero alpha clears the colour.
TEST(DrawList, PremultipliedColourScalesChannelsByAlpha) {
    EXPECT_EQ(premultiplied({255, 128, 0, 128}), (Color4B{128, 64, 0, 128}));
    EXPECT_EQ(premultiplied({10, 20, 30, 255}), (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(premultiplied({255, 255, 255, 0}), (Color4B{0, 0, 0, 0}));
}
