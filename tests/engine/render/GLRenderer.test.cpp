/*
 * Renders small draw lists on a headless backend and checks the pixels that come back. The usual
 * path is to build textures and a `DrawList`, pass it to `frame`, which draws it on the screen and
 * reads the picture into `pixels`, and then compare single points through `at` and `expectNear`.
 * Some tests draw into a `RenderTarget` first and show its texture, some recreate the context
 * between two frames, and some compare the count of texture bytes on the GPU.
 */
#include "engine/backend/Backend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/FrameStatsRecorder.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ImageLoader.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int kSize = 16;

// Corners go bottom-left, bottom-right, top-left, top-right. The texture's v is 1 at the bottom
// and 0 at the top, so row 0 of the pixel data lands on the upper edge. The colour goes in as
// given: a see-through one has to be premultiplied by the caller.
Quad rectQuad(float x0, float y0, float x1, float y1, Color4B c) {
    return {{x0, y0, 0, 1, c}, {x1, y0, 1, 1, c}, {x0, y1, 0, 0, c}, {x1, y1, 1, 0, c}};
}

RefPtr<Texture2D> solid(int w, int h, Color4B premultipliedColour) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {premultipliedColour.r, premultipliedColour.g, premultipliedColour.b,
                             premultipliedColour.a});
    return Texture2D::create(w, h, std::move(px));
}

// Gives each test its own backend and a copy of the last frame drawn. `at` reads that copy, so it
// may be called only after `frame`; until then `pixels` is empty.
class Headless : public ::testing::Test {
  protected:
    void SetUp() override {
        backend =
            Backend::create({.kind = BackendKind::Headless, .windowWidth = kSize, .windowHeight = kSize});
        if (!backend || !backend->ready()) GTEST_SKIP() << "no surfaceless EGL context on this machine";
    }
    void TearDown() override {
        // Draining first lets go of pooled objects while the backend they were used with still
        // exists.
        AutoreleasePool::current().drain();
        backend.reset();
    }

    // Draws `list` over the whole screen (design space = pixels) after clearing to `clear`.
    void frame(const DrawList& list, Color4F clear) {
        // The asserts at the end leave only this helper, not the test that called it: after a
        // wrong size the test still goes on to its pixel checks.
        Renderer& r = Renderer::instance();
        r.beginTarget(nullptr, clear);
        r.draw(list, {{kSize, kSize}, {0, 0, kSize, kSize}});
        r.endTarget();
        int w = 0, h = 0;
        pixels = r.readPixels(w, h);
        ASSERT_EQ(w, kSize);
        ASSERT_EQ(h, kSize);
    }
    // Pixel at design (x, y), y up from the bottom.
    Color4B at(int x, int y) const {
        // The top row comes first in `pixels`, four bytes a pixel, so y is turned over: (3, 3) is
        // row 12 and starts at byte (12 * 16 + 3) * 4 = 780.
        size_t i = (size_t(kSize - 1 - y) * kSize + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    static void expectNear(Color4B got, Color4B want, const char* where) {
        SCOPED_TRACE(where);
        EXPECT_NEAR(got.r, want.r, 2);
        EXPECT_NEAR(got.g, want.g, 2);
        EXPECT_NEAR(got.b, want.b, 2);
        EXPECT_NEAR(got.a, want.a, 2);
    }

    std::unique_ptr<Backend> backend;
    std::vector<uint8_t> pixels;
};

} // namespace

TEST_F(Headless, BlendsPremultipliedAndAdditively) {
    // Premultiplying gives 128 in all four channels. Over blue, red and green become 128 + 0, and
    // blue becomes 128 + 255 * 127/255 = 255.
    auto halfWhite = solid(1, 1, premultiplied({255, 255, 255, 128}));
    DrawList list;
    // Left half: half-transparent white texture over blue, default blend.
    list.addQuad(rectQuad(0, 0, 8, 16, {255, 255, 255, 255}), halfWhite.get(), BlendFunc::premultiplied());
    // Right half: half-strength red added to the blue.
    list.addQuad(rectQuad(8, 0, 16, 16, premultiplied({128, 0, 0, 255})), nullptr, BlendFunc::additive());
    frame(list, {0, 0, 1, 1});
    expectNear(at(3, 3), {128, 128, 255, 255}, "premultiplied over blue");
    expectNear(at(12, 3), {128, 0, 255, 255}, "additive");
    EXPECT_EQ(Renderer::instance().lastStats().drawCalls, 2u);
}

TEST_F(Headless, VertexColourTintsAndFadesATexture) {
    auto white = solid(2, 2, {255, 255, 255, 255});
    DrawList list;
    // The tint is (128, 0, 0, 128) after premultiplying, and the white texture leaves it
    // unchanged. The green below keeps 127/255 of its strength, so 255 becomes 127.
    list.addQuad(rectQuad(0, 0, 16, 16, premultiplied({255, 0, 0, 128})), white.get(),
                 BlendFunc::premultiplied());
    frame(list, {0, 1, 0, 1});
    expectNear(at(8, 8), {128, 127, 0, 255}, "half red over green");
}

TEST_F(Headless, RenderTargetIsStampedThenSampledUpright) {
    RefPtr<RenderTarget> target = RenderTarget::create(8, 8);
    ASSERT_TRUE(target);
    Renderer& r = Renderer::instance();
    DrawList stamp;
    // Top-left quadrant of the target, red, stamped twice additively like an outline.
    for (int i = 0; i < 2; ++i)
        stamp.addQuad(rectQuad(0, 4, 4, 8, premultiplied({255, 0, 0, 128})), nullptr, BlendFunc::additive());
    r.beginTarget(target.get(), {0, 0, 0, 0});
    r.draw(stamp, {{8, 8}, {0, 0, 8, 8}});
    r.endTarget();

    DrawList show;
    // The 8 x 8 target is shown at twice its size, so the stamped quadrant x 0..4, y 4..8 appears
    // at x 0..8, y 8..16, and (2, 13) falls inside it.
    show.addQuad(rectQuad(0, 0, 16, 16, {255, 255, 255, 255}), target->texture(), BlendFunc::premultiplied());
    target->texture()->setFilter(TextureFilter::Nearest);
    // Two stamps leave about 128 in red and alpha. Blended over blue, that alpha lets 127 of the
    // 255 through.
    frame(show, {0, 0, 1, 1});
    // Additive with source alpha: each stamp adds 128 × 128/255 ≈ 64 of red and of alpha.
    expectNear(at(2, 13), {128, 0, 127, 255}, "stamped quadrant shows at the top left");
    expectNear(at(13, 2), {0, 0, 255, 255}, "the rest stays clear");
    expectNear(at(13, 13), {0, 0, 255, 255}, "top right stays clear");
    // The target kept a copy of its picture (top row first) for a lost context.
    const auto& kept = target->texture()->pixels();
    EXPECT_NEAR(kept[0], 128, 2);
    EXPECT_EQ(kept[(7 * 8 + 7) * 4], 0);
}

TEST_F(Headless, ScissorClipsToTheClipRectangle) {
    DrawList list;
    // The white quad covers the whole screen, so the edges at x = 8 and y = 4 can come from the
    // clip alone. The clip has to be popped before the green quad, which lies entirely outside it.
    list.pushClip({0, 0, 8, 4});
    list.addQuad(rectQuad(0, 0, 16, 16, {255, 255, 255, 255}), nullptr, BlendFunc::premultiplied());
    list.popClip();
    list.addQuad(rectQuad(12, 12, 16, 16, {0, 255, 0, 255}), nullptr, BlendFunc::premultiplied());
    frame(list, {0, 0, 0, 1});
    expectNear(at(2, 2), {255, 255, 255, 255}, "inside the clip");
    expectNear(at(10, 2), {0, 0, 0, 255}, "right of the clip");
    expectNear(at(2, 6), {0, 0, 0, 255}, "above the clip");
    expectNear(at(14, 14), {0, 255, 0, 255}, "after the clip ends");
}

TEST_F(Headless, CustomProgramWithEngineNamesDrawsAndBadOneFallsBack) {
    test::LogCapture log;
    const std::string vsh = ProgramCache::instance().defaultTextured()->vertexSource();
    RefPtr<GLProgram> grey = GLProgram::createWithSources(vsh, R"(
        precision mediump float;
        varying vec4 v_color;
        varying vec2 v_texCoord;
        uniform sampler2D u_texture;
        void main() {
            vec4 c = v_color * texture2D(u_texture, v_texCoord);
            float g = dot(c.rgb, vec3(0.3, 0.6, 0.1));
            gl_FragColor = vec4(g, g, g, c.a);
        })");
    ASSERT_TRUE(grey->link());
    grey->updateUniforms();
    RefPtr<GLProgram> broken = GLProgram::createWithSources(vsh, "void main() { not glsl }");
    EXPECT_FALSE(broken->link());
    EXPECT_GE(log.countContaining("does not compile"), 1u);

    auto red = solid(1, 1, {255, 0, 0, 255});
    DrawList list;
    list.addQuad(rectQuad(0, 0, 8, 16, {255, 255, 255, 255}), red.get(), BlendFunc::premultiplied(),
                 grey.get());
    list.addQuad(rectQuad(8, 0, 16, 16, {255, 255, 255, 255}), red.get(), BlendFunc::premultiplied(),
                 broken.get());
    frame(list, {0, 0, 0, 1});
    // Pure red weighs 0.3 in the shader's sum, so the grey is 255 * 0.3 = 76.5, rounded to 77.
    expectNear(at(3, 3), {77, 77, 77, 255}, "grey program");
    expectNear(at(12, 3), {255, 0, 0, 255}, "broken program falls back to the standard one");
}

TEST_F(Headless, LostContextRecreatesTexturesProgramsAndTargets) {
    // A two-pixel texture: left red, right green, shown with pixel edges.
    std::vector<uint8_t> px{255, 0, 0, 255, 0, 255, 0, 255};
    RefPtr<Texture2D> pair = Texture2D::create(2, 1, px);
    pair->setFilter(TextureFilter::Nearest);
    RefPtr<RenderTarget> target = RenderTarget::create(4, 4);
    DrawList fill;
    fill.addQuad(rectQuad(0, 0, 4, 4, {0, 0, 255, 255}), nullptr, BlendFunc::premultiplied());
    // The target is drawn into once, before the loss, and not again. Its picture in the second
    // check therefore has to come from the copy it keeps by default; `setPreserveContents(false)`
    // gives that up.
    Renderer::instance().beginTarget(target.get(), {0, 0, 0, 0});
    Renderer::instance().draw(fill, {{4, 4}, {0, 0, 4, 4}});
    Renderer::instance().endTarget();
    int reloads = 0;
    // Set before the first draw, so the count of exactly 1 below also shows that the first upload
    // does not call it.
    pair->setReloadCallback([&](Texture2D&) { ++reloads; });

    DrawList list;
    list.addQuad(rectQuad(0, 8, 16, 16, {255, 255, 255, 255}), pair.get(), BlendFunc::premultiplied());
    list.addQuad(rectQuad(0, 0, 16, 8, {255, 255, 255, 255}), target->texture(), BlendFunc::premultiplied());
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        frame(list, {0, 0, 0, 1});
        expectNear(at(2, 12), {255, 0, 0, 255}, "texture left");
        expectNear(at(13, 12), {0, 255, 0, 255}, "texture right");
        expectNear(at(8, 3), {0, 0, 255, 255}, "render target picture");
    };
    check("before the loss");
    unsigned oldName = pair->glName();
    EXPECT_NE(oldName, 0u);
    ASSERT_TRUE(backend->recreateContext());
    EXPECT_EQ(reloads, 1);
    EXPECT_NE(ProgramCache::instance().defaultTextured()->glName(), 0u);
    check("after the loss");
}

TEST_F(Headless, ScreenshotIsAnOpaquePngOfTheLastFrame) {
    test::TempDir dir("shot");
    DrawList list;
    // Half-transparent red over a fully clear screen leaves (128, 0, 0, 128) in the frame. The
    // file keeps the 128 of red but gets alpha 255, so no background shows through the picture.
    list.addQuad(rectQuad(0, 0, 16, 16, premultiplied({255, 0, 0, 128})), nullptr,
                 BlendFunc::premultiplied());
    frame(list, {0, 0, 0, 0});
    std::string path = (dir.path / "frame.png").string();
    ASSERT_TRUE(backend->writeScreenshot(path));
    auto bytes = FileUtils::readFile(path);
    ASSERT_TRUE(bytes);
    auto image = decodeImage(*bytes, path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kSize);
    EXPECT_NEAR(image->pixels[0], 128, 2);
    EXPECT_EQ(image->pixels[3], 255);
}

// Texture memory counts what sits on the GPU: nothing before the first draw, the bytes while
// uploaded, none again once the texture is gone (also across a lost context). The headless
// screen's own target is counted apart in the frames' figures: a phone's window is no texture.
TEST_F(Headless, ResidentTextureBytesFollowUploadsReleasesAndContextLoss) {
    frame(DrawList{}, {0, 0, 0, 1}); // the headless screen's own target is on the GPU from here
    const size_t before = Texture2D::residentBytes();
    const size_t screen = Renderer::instance().screenTextureBytes();
    EXPECT_EQ(screen, size_t(kSize * kSize * 4));
    const double megabyte = 1024.0 * 1024.0;
    EXPECT_DOUBLE_EQ(FrameStatsRecorder::textureMegabytes() * megabyte, double(before - screen));
    RefPtr<Texture2D> picture = solid(8, 4, {255, 255, 255, 255});
    EXPECT_EQ(Texture2D::residentBytes(), before);
    DrawList list;
    list.addQuad(rectQuad(0, 0, 16, 16, {255, 255, 255, 255}), picture.get(), BlendFunc::premultiplied());
    frame(list, {0, 0, 0, 1});
    frame(list, {0, 0, 0, 1});
    EXPECT_EQ(Texture2D::residentBytes(), before + 8 * 4 * 4);
    EXPECT_DOUBLE_EQ(FrameStatsRecorder::textureMegabytes() * megabyte, double(before - screen + 8 * 4 * 4));
    picture->updatePixels(std::vector<uint8_t>(8 * 4 * 4, 0));
    frame(list, {0, 0, 0, 1});
    EXPECT_EQ(Texture2D::residentBytes(), before + 8 * 4 * 4) << "a re-upload replaces, never adds";
    ASSERT_TRUE(backend->recreateContext());
    EXPECT_EQ(Texture2D::residentBytes(), before + 8 * 4 * 4) << "restored after the loss";
    // The list still names the texture but does not keep it alive, as the drop in the count shows,
    // so it must not be drawn after this. The drain releases any reference still waiting in the
    // pool.
    picture.reset();
    AutoreleasePool::current().drain();
    EXPECT_EQ(Texture2D::residentBytes(), before);
}

// A target's texture is made on the GPU alone: no copy of its pixels in memory unless it keeps
// them for a lost context, transparent until drawn into (and again once a lost context made it
// anew), its bytes counted once it is on the GPU.
TEST_F(Headless, RenderTargetKeepsNoPixelsInMemoryAndStartsTransparent) {
    frame(DrawList{}, {0, 0, 0, 1});
    const size_t before = Texture2D::residentBytes();
    RefPtr<RenderTarget> target = RenderTarget::create(4, 4);
    ASSERT_TRUE(target);
    // Without preserved contents the target reads nothing back after a draw and loses its picture
    // with the context, so its owner has to redraw it.
    target->setPreserveContents(false);
    EXPECT_FALSE(target->texture()->holdsPixels());
    EXPECT_EQ(target->readPixelsGL(), std::vector<uint8_t>(4 * 4 * 4, 0)) << "not yet on the GPU";
    DrawList show;
    show.addQuad(rectQuad(0, 0, 16, 16, {255, 255, 255, 255}), target->texture(), BlendFunc::premultiplied());
    frame(show, {0, 1, 0, 1});
    expectNear(at(8, 8), {0, 255, 0, 255}, "never drawn into: see-through");
    EXPECT_EQ(Texture2D::residentBytes(), before + 4 * 4 * 4);

    DrawList fill;
    fill.addQuad(rectQuad(0, 0, 4, 4, {0, 0, 255, 255}), nullptr, BlendFunc::premultiplied());
    Renderer::instance().beginTarget(target.get(), {0, 0, 0, 0});
    Renderer::instance().draw(fill, {{4, 4}, {0, 0, 4, 4}});
    Renderer::instance().endTarget();
    frame(show, {0, 1, 0, 1});
    expectNear(at(8, 8), {0, 0, 255, 255}, "drawn into");
    EXPECT_FALSE(target->texture()->holdsPixels()) << "redrawn by its owner, so nothing is read back";
    EXPECT_EQ(target->readPixelsGL()[2], 255) << "read from the GPU";
    const std::vector<uint8_t> red{255, 0, 0, 255};
    // Texel (3, 0) is the top right one. Shown four times larger it covers x and y from 12 to 16,
    // so (14, 14) hits it, while (8, 2) lies in the bottom row, which the update leaves alone.
    target->texture()->updateRegion(3, 0, 1, 1, red.data());
    frame(show, {0, 1, 0, 1});
    expectNear(at(14, 14), {255, 0, 0, 255}, "a block set from memory");
    expectNear(at(8, 2), {0, 0, 255, 255}, "rows it does not span stay as drawn");

    ASSERT_TRUE(backend->recreateContext());
    frame(show, {0, 1, 0, 1});
    expectNear(at(8, 8), {0, 255, 0, 255}, "made anew after the loss: see-through until redrawn");
    EXPECT_EQ(Texture2D::residentBytes(), before + 4 * 4 * 4);
}

// Quads go out with the renderer's fixed index pattern: past what 16-bit indices reach, and
// mixed with triangles (then the list's own indices), every quad lands where it was put.
TEST_F(Headless, QuadsDrawFromTheFixedPatternBeyondSixteenBitsAndBesideTriangles) {
    // Walks a 4 x 4 grid of cells four pixels wide, row by row from the bottom, and starts again
    // after 16: quad 21 lands at (4, 4), as quad 5 did.
    auto cell = [](int i) { return Vec2{float(i % 4 * 4), float(i / 4 % 4 * 4)}; };
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255};
    // 16 quads fill the grid once. 20000 quads have 80000 vertices, more than the 65536 that
    // 16-bit indices can address.
    for (const size_t quads : {size_t(16), size_t(20000)}) {
        for (const bool withTriangle : {false, true}) {
            SCOPED_TRACE(std::to_string(quads) + (withTriangle ? " quads and a triangle" : " quads"));
            DrawList list;
            // Early quads are covered by later ones in the same cell; the last 16 show.
            for (size_t i = 0; i < quads; ++i) {
                const Vec2 at = cell(int(i));
                const bool last = i + 16 >= quads;
                // With blending off a later quad overwrites its cell whatever its alpha is.
                list.addQuad(
                    rectQuad(at.x, at.y, at.x + 4, at.y + 4, last ? (i % 2 ? green : red) : Color4B{}),
                    nullptr, BlendFunc::disabled());
                // The triangle's three vertices shift the later quads off a multiple of four: with
                // 16 quads it follows quad 8, so quad 9 starts at vertex 39 instead of 36, where
                // the fixed pattern would look. It touches only the lowest corner of the first
                // cell, away from the sampled point (2, 2).
                if (withTriangle && i == quads / 2) {
                    const Vertex corners[3] = {{0, 0, 0, 0, {}}, {1, 0, 0, 0, {}}, {0, 1, 0, 0, {}}};
                    const uint16_t order[3] = {0, 1, 2};
                    list.addTriangles(corners, 3, order, 3, nullptr, BlendFunc::disabled());
                }
            }
            frame(list, {0, 0, 1, 1});
            for (size_t i = quads - 16; i < quads; ++i) {
                const Vec2 at = cell(int(i));
                // The local `at` hides the method, hence `this->at`. Adding 2 samples inside the
                // cell, away from its edges.
                expectNear(this->at(int(at.x) + 2, int(at.y) + 2), i % 2 ? green : red, "last quads");
            }
        }
    }
}

// A block replaced after the upload reaches the GPU (only its rows go up again) and the rows
// around it stay as they were.
TEST_F(Headless, ARegionReplacedAfterTheUploadShowsAndTheRestStays) {
    auto picture = solid(kSize, kSize, {0, 0, 255, 255});
    picture->setFilter(TextureFilter::Nearest);
    DrawList list;
    list.addQuad(rectQuad(0, 0, kSize, kSize, {255, 255, 255, 255}), picture.get(),
                 BlendFunc::premultiplied());
    frame(list, {0, 0, 0, 1});
    expectNear(at(4, 4), {0, 0, 255, 255}, "blue at first");
    // Red 4 × 2 at texels (2..5, 3..4), rows from the top.
    std::vector<uint8_t> red(4 * 2 * 4);
    for (size_t i = 0; i < red.size(); i += 4)
        red[i] = 255, red[i + 3] = 255;
    picture->updateRegion(2, 3, 4, 2, red.data());
    frame(list, {0, 0, 0, 1});
    // Texel rows count from the top and `at` from the bottom, so row 3 is read at 16 - 1 - 3 = 12.
    // Column 6 and row 5, checked below, are the first ones outside the block.
    expectNear(at(3, kSize - 1 - 3), {255, 0, 0, 255}, "inside the block");
    expectNear(at(5, kSize - 1 - 4), {255, 0, 0, 255}, "its far corner");
    expectNear(at(6, kSize - 1 - 3), {0, 0, 255, 255}, "beside it on its row");
    expectNear(at(3, kSize - 1 - 5), {0, 0, 255, 255}, "the row under it");
    // Four texels from column 14 would end at 18, past the width of 16. The whole block is
    // dropped, not cut to fit: texel (15, 0), which a trimmed copy would have turned red, still
    // has 0 there.
    picture->updateRegion(kSize - 2, 0, 4, 2, red.data()); // past the edge: refused
    EXPECT_EQ(picture->pixels()[(size_t(kSize) - 1) * 4], 0);
}
