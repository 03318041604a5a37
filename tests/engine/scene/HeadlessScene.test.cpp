// A few node kinds drawn by the GL renderer on the headless context, checked pixel by pixel.
#include "engine/backend/Backend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;
using namespace engine::test;

namespace {

constexpr int kSize = 64;
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// The backend is made before the scene and dropped after the base fixture has torn down. A skip in
// SetUp keeps the test body from running but TearDown still runs, so it has to cope with a null
// backend, which reset() does. The tests read results through draw(), which fills pixels, and then
// at() or expectNear(), which look into that copy.
class HeadlessScene : public SceneTest {
  protected:
    std::unique_ptr<Backend> backend;
    Scene* scene = nullptr;
    std::vector<uint8_t> pixels;

    void SetUp() override {
        SceneTest::SetUp();
        backend =
            Backend::create({.kind = BackendKind::Headless, .windowWidth = kSize, .windowHeight = kSize});
        if (!backend || !backend->ready()) GTEST_SKIP() << "no surfaceless EGL context on this machine";
        // Frame and window share one size, so a design unit is one pixel and at() can use design
        // coordinates directly. The clear colour in floats is the same blue as kBlue in bytes.
        director.configure({.frameWidth = kSize, .frameHeight = kSize, .clearColor = {0, 0, 1, 1}});
        scene = Scene::create();
        director.runWithScene(scene);
    }
    void TearDown() override {
        SceneTest::TearDown();
        backend.reset();
    }
    // One frame is run before reading back; for a test's first call that frame also brings the
    // scene on stage. The ASSERT leaves this function alone, so the calling test goes on after a
    // failure.
    void draw() {
        frames(1);
        int w = 0, h = 0;
        pixels = Renderer::instance().readPixels(w, h);
        ASSERT_EQ(w, kSize);
    }
    // Pixel at design (x, y), y up.
    Color4B at(int x, int y) const {
        // The rows lie top first, so y is flipped. Design (0, 0) is row 63, column 0, which is
        // byte 63 * 64 * 4 = 16128.
        size_t i = (size_t(kSize - 1 - y) * kSize + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Three steps of slack take up rounding in the blend. Alpha is not compared.
    void expectNear(int x, int y, Color4B want, const char* where) const {
        SCOPED_TRACE(testing::Message() << where << " at " << x << "," << y);
        Color4B got = at(x, y);
        EXPECT_NEAR(got.r, want.r, 3);
        EXPECT_NEAR(got.g, want.g, 3);
        EXPECT_NEAR(got.b, want.b, 3);
    }
};

TEST_F(HeadlessScene, HalfTransparentSpriteBlendsOverTheBackground) {
    writeSolid("img/half.png", 16, 16, {255, 255, 255, 128});
    Sprite* sprite = Sprite::create("img/half.png");
    sprite->setPosition(16, 16);
    scene->addChild(sprite);
    Sprite* tinted = Sprite::create("img/half.png");
    tinted->setPosition(48, 16);
    tinted->setColor({255, 0, 0});
    tinted->setBlendFunc(BlendFunc::premultiplied());
    scene->addChild(tinted);
    draw();
    // White at alpha 128 gives 128 in red and green; blue gets 128 from the sprite plus 255 * 127
    // / 255 = 127 from the background, which makes 255. Tinted red adds no blue of its own, so 127
    // is left there.
    expectNear(16, 16, {128, 128, 255, 255}, "white at half over blue");
    expectNear(48, 16, {128, 0, 127, 255}, "tinted red at half over blue");
    expectNear(16, 40, kBlue, "background");
}

TEST_F(HeadlessScene, NineSliceCornersKeepTheirPixels) {
    // 9 × 9: red 3 × 3 corners, green elsewhere.
    writePicture("img/nine.png", 9, 9,
                 [](int x, int y) { return (x < 3 || x > 5) && (y < 3 || y > 5) ? kRed : kGreen; });
    Scale9Sprite* s = Scale9Sprite::create("img/nine.png", {}, {3, 3, 3, 3});
    // The sprite covers x 10 to 50 and y 10 to 40. With 3-pixel insets the corners stay 3 × 3 and
    // the centre grows from 3 × 3 to 34 × 24.
    s->setPreferredSize({40, 30});
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    scene->addChild(s);
    draw();
    // These are the middle pixels of the corners, which span 10 to 12 and 47 to 49 across, 10 to
    // 12 and 37 to 39 up. Were the whole picture stretched instead, a corner would be 3 * 40 / 9 =
    // 13.3 units wide and the green check at x = 20 would read red.
    for (auto [x, y] : {std::pair{11, 11}, {48, 11}, {11, 38}, {48, 38}})
        expectNear(x, y, kRed, "corner");
    // Stretched slices filter linearly; a few units in they are the edge colour alone.
    expectNear(20, 11, kGreen, "bottom edge");
    expectNear(11, 20, kGreen, "left edge");
    expectNear(30, 25, kGreen, "centre");
    expectNear(5, 5, kBlue, "outside");
}

TEST_F(HeadlessScene, AtlasGlyphsLandInTheirCells) {
    // Cells a, b, c of 4 × 4 pixels: red, green, blue.
    writePicture("img/abc.png", 12, 4, [](int x, int) { return x < 4 ? kRed : x < 8 ? kGreen : kBlue; });
    // With 'a' as the first cell, "cab" reads cells 2, 0 and 1. They land at x 20, 24 and 28, and
    // the checks sample 2 units into each.
    LabelAtlas* label = LabelAtlas::create("cab", "img/abc.png", 4, 4, 'a');
    label->setPosition(20, 20);
    scene->addChild(label);
    // Drawn after the label, the white layer ends at (20, 20), just where the label begins, so it
    // must not change the glyphs.
    scene->addChild(LayerColor::create({255, 255, 255, 255}, 20, 20));
    draw();
    expectNear(22, 22, kBlue, "c first");
    expectNear(26, 22, kRed, "then a");
    expectNear(30, 22, kGreen, "then b");
}

TEST_F(HeadlessScene, SeventyThreeAdditiveStampsMakeARing) {
    writeSolid("img/dot.png", 2, 2);
    RenderTexture* target = RenderTexture::create(32, 32);
    ASSERT_TRUE(target);
    Sprite* dot = Sprite::create("img/dot.png");
    dot->setBlendFunc(BlendFunc::additive());
    dot->setColor({0, 0, 0}); // an outline colour of black: alpha only
    const float radius = 8;
    target->begin();
    // Both 0 and 360 are stamped, hence 73 stamps. Neighbours lie about 0.7 units apart on a
    // radius of 8, less than the 2-unit dot, so they overlap and alpha adds up to a closed line.
    for (int a = 0; a <= 360; a += 5) {
        const float r = degreesToRadians(float(a));
        dot->setPosition(16 + std::sin(r) * radius, 16 + std::cos(r) * radius);
        // The one sprite is moved between visits, so every stamp has to be taken with the position
        // it has at this call.
        target->visit(dot);
    }
    target->end();
    target->getSprite()->getTexture()->setFilter(TextureFilter::Linear);
    target->setPosition(32, 32);
    // White ground tells the two cases apart: clear parts of the target leave it white, while
    // black with full alpha covers it.
    scene->addChild(LayerColor::create({255, 255, 255, 255}));
    scene->addChild(target);
    draw();
    expectNear(32, 32, {255, 255, 255, 255}, "the middle stays clear");
    // The target's centre (16, 16) lands on (32, 32), so the ring's top is at 32 + 8 = 40 and its
    // left at 32 - 8 = 24. The target ends at y = 48, below the last check at 52.
    expectNear(32, 40, {0, 0, 0, 255}, "top of the ring");
    expectNear(24, 32, {0, 0, 0, 255}, "left of the ring");
    expectNear(37, 26, {0, 0, 0, 255}, "between stamps on the diagonal");
    expectNear(32, 52, {255, 255, 255, 255}, "outside the ring");
}

TEST_F(HeadlessScene, ASheetAScreenNoLongerDrawsLeavesMemoryAndDrawsTheSameWhenItComesBack) {
    // A 16 × 8 sheet: a shaded left frame and a green right one.
    writePicture("sheets/two.png", 16, 8, [](int x, int y) {
        // The shade differs at every pixel of the left frame, up to 7 * 30 = 210, so a shifted or
        // flipped reload would show.
        return x < 8 ? Color4B{uint8_t(x * 30), uint8_t(y * 30), 128, 255} : kGreen;
    });
    writeText("sheets/two.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>left</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{8,8}</string></dict>
<key>right</key><dict><key>frame</key><string>{{8,0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{8,8}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)");
    writeSolid("img/other.png", 8, 8, {255, 255, 0, 255});
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/two.plist"));
    Layer* map = Layer::create();
    Sprite* left = Sprite::createWithSpriteFrameName("left");
    ASSERT_TRUE(left);
    left->setPosition(16, 16);
    left->setScale(3);
    map->addChild(left);
    scene->addChild(map);
    draw();
    // A copy is needed because the next draw() overwrites pixels.
    const std::vector<uint8_t> shown = pixels;
    Texture2D* sheet = left->getTexture();
    ASSERT_TRUE(sheet->holdsPixels());

    // Another screen over it; the first stays alive, hidden, as the game keeps its map.
    map->setVisible(false);
    Layer* battle = Layer::create();
    Sprite* other = Sprite::create("img/other.png");
    other->setPosition(48, 48);
    battle->addChild(other);
    scene->addChild(battle);
    draw();
    EXPECT_TRUE(sheet->holdsPixels()) << "nothing goes before a screen says it went";
    const size_t resident = Texture2D::residentBytes();
    // The call is followed by a frame, and what that frame draws decides: the hidden map's sheet
    // goes, the picture on the battle layer stays.
    director.releaseUnusedPictures();
    draw();
    EXPECT_FALSE(sheet->holdsPixels());
    EXPECT_EQ(resident - Texture2D::residentBytes(), size_t(16 * 8 * 4)) << "the sheet left the GPU";
    EXPECT_TRUE(other->getTexture()->holdsPixels()) << "what the frame drew stays";
    EXPECT_TRUE(SpriteFrameCache::instance().spriteFrameByName("right")) << "the frames stay known";

    battle->removeFromParent();
    // The map is shown again before the release, so the next frame draws the sheet and has to read
    // it back in.
    map->setVisible(true);
    director.releaseUnusedPictures();
    draw();
    EXPECT_TRUE(sheet->holdsPixels());
    // This compares every byte, without the slack of expectNear().
    EXPECT_TRUE(pixels == shown) << "read again, the screen draws as it did";
    // The picture is looked up by key, since the removed layer may have taken its sprite with it.
    EXPECT_FALSE(TextureCache::instance().textureForKey("img/other.png")->holdsPixels());
}

} // namespace
