// A box's backdrop on the headless GL context: its one picture must show exactly what the live
// screen and the dim would, and must be taken again whenever what lies beneath changes.
#include "engine/scene/Backdrop.h"
#include "engine/backend/Backend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/Sprite.h"
#include "engine/services/TextureCache.h"

#include <functional>

using namespace engine;
using namespace engine::test;

namespace {

constexpr int kWidth = 64, kHeight = 96;

class BackdropTest : public SceneTest {
  public:
    std::unique_ptr<Backend> backend;
    Scene* scene = nullptr;
    Sprite* sailor = nullptr; // moves in some cases
    Sprite* stripes = nullptr;
    RenderTexture* painted = nullptr;
    Node* box = nullptr;
    Backdrop* backdrop = nullptr;
    Sprite* panel = nullptr;

    void SetUp() override {
        SceneTest::SetUp();
        backend =
            Backend::create({.kind = BackendKind::Headless, .windowWidth = kWidth, .windowHeight = kHeight});
        if (!backend || !backend->ready()) GTEST_SKIP() << "no surfaceless EGL context on this machine";
        // Letterboxed: the design area sits 8 pixels in from each side of the frame.
        director.configure({.frameWidth = kWidth,
                            .frameHeight = kHeight,
                            .designWidth = 48,
                            .designHeight = 96,
                            .clearColor = {0.2f, 0.1f, 0.3f, 1}});
        writePicture("img/gradient.png", 16, 16, [](int x, int y) {
            return Color4B{uint8_t(x * 16), uint8_t(y * 16), uint8_t(255 - x * 8), uint8_t(128 + y * 8)};
        });
        writePicture("img/stripes.png", 8, 8, [](int x, int) {
            return x % 2 ? Color4B{255, 255, 0, 255} : Color4B{0, 0, 0, 0};
        });
        writeSolid("img/dim.png", 4, 4, {0, 0, 0, 255});
        writeSolid("img/panel.png", 4, 4, {250, 240, 200, 255});
        scene = Scene::create();
        sailor = Sprite::create("img/gradient.png");
        sailor->setPosition(20.5f, 30.25f);
        sailor->setScale(1.7f);
        sailor->setRotation(12);
        scene->addChild(sailor);
        stripes = Sprite::create("img/stripes.png");
        stripes->setPosition(30, 70);
        stripes->setScale(2);
        scene->addChild(stripes);
        painted = RenderTexture::create(10, 10);
        painted->setPosition(36, 20);
        paint({0, 0.8f, 0.4f, 0.6f});
        scene->addChild(painted);
        director.runWithScene(scene);
    }
    void TearDown() override {
        SceneTest::TearDown();
        backend.reset();
    }
    void paint(Color4F colour) { painted->clear(colour); }
    // The box: the dim at 90 in a backdrop, then a panel over half the screen.
    void openBox() {
        box = Layer::create();
        backdrop = Backdrop::create();
        Sprite* dim = Sprite::create("img/dim.png");
        dim->setScale(30);
        dim->setPosition(24, 48);
        dim->setOpacity(90);
        backdrop->addChild(dim);
        box->addChild(backdrop);
        panel = Sprite::create("img/panel.png");
        panel->setScale(5);
        panel->setPosition(24, 48);
        box->addChild(panel);
        scene->addChild(box, 10);
    }
    std::vector<uint8_t> frame() {
        frames(1);
        int w = 0, h = 0;
        std::vector<uint8_t> pixels = Renderer::instance().readPixels(w, h);
        EXPECT_EQ(w, kWidth);
        return pixels;
    }
    // The scene drawn as it stands, beside the director's frame (no backdrop works there).
    std::vector<uint8_t> capture() {
        RenderTexture* rt = RenderTexture::create(48, 96);
        rt->beginWithClear(director.clearColor());
        rt->visit(scene);
        rt->end();
        return rt->getTarget()->readPixelsGL();
    }
    // The frame's pixels inside the design area, in capture() order (top row first).
    static std::vector<uint8_t> designArea(const std::vector<uint8_t>& frame) {
        std::vector<uint8_t> out;
        for (int row = 0; row < kHeight; ++row)
            out.insert(out.end(), frame.begin() + (row * kWidth + 8) * 4,
                       frame.begin() + (row * kWidth + 56) * 4);
        return out;
    }
};

TEST_F(BackdropTest, ItsPictureIsTheLiveScreenDimmedPixelForPixel) {
    openBox();
    const std::vector<uint8_t> shown = frame();
    ASSERT_TRUE(backdrop->showsPicture()) << "from the box's first frame";
    EXPECT_EQ(backdrop->picturesDrawn(), 1u);
    EXPECT_TRUE(designArea(shown) == capture()) << "the picture must show what the live frame would";
    // The screen beneath is no longer drawn: the picture, then the box's panel.
    EXPECT_EQ(director.drawList().quadCount(), 2u);
    EXPECT_TRUE(frame() == shown);
    EXPECT_EQ(backdrop->picturesDrawn(), 1u) << "a still screen is drawn into the picture once";
}

TEST_F(BackdropTest, ClosingTheBoxShowsTheLiveScreenAgain) {
    const std::vector<uint8_t> before = frame();
    openBox();
    frames(3);
    ASSERT_TRUE(backdrop->showsPicture());
    box->removeFromParentAndCleanup(true);
    EXPECT_TRUE(frame() == before);
    // And the live screen moves again.
    stripes->setPositionX(12);
    frames(1);
    EXPECT_TRUE(designArea(frame()) == capture());
    EXPECT_TRUE(frame() != before);
}

// Each change beneath: the next frame already shows a new picture of it.
TEST_F(BackdropTest, AChangeBeneathTakesThePictureAgain) {
    struct Case {
        const char* name;
        std::function<void(BackdropTest&)> change;
    } cases[] = {
        {"a picture replaced",
         [](BackdropTest& t) {
             t.stripes->setTexture(TextureCache::instance().addImage("img/gradient.png"));
         }},
        {"a render texture beneath drawn again",
         [](BackdropTest& t) {
             t.paint({0.9f, 0.2f, 0, 1});
         }},
        {"a picture gone", [](BackdropTest& t) { t.stripes->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        openBox();
        frames(2);
        ASSERT_TRUE(backdrop->showsPicture());
        const std::vector<uint8_t> old = frame();
        c.change(*this);
        const std::vector<uint8_t> shown = frame();
        EXPECT_TRUE(backdrop->showsPicture()) << "taken again at once";
        EXPECT_EQ(backdrop->picturesDrawn(), 2u);
        EXPECT_TRUE(designArea(shown) == capture()) << "the new picture shows the changed screen";
        EXPECT_TRUE(shown != old);
        EXPECT_TRUE(frame() == shown);
    }
}

// A screen that never holds still is caught as it stands in the box's first frame, so the box
// comes in over one picture; its motion then holds still under the box, also through a lost
// context. A box opened over a box still coming in waits for it.
TEST_F(BackdropTest, AMovingScreenIsHeldFromTheBoxsFirstFrame) {
    int frame = 0;
    auto step = [&] {
        sailor->setPositionX(20 + 0.25f * float(++frame));
        frames(1);
    };
    step();
    openBox();
    step();
    ASSERT_TRUE(backdrop->showsPicture());
    int w = 0, h = 0;
    const std::vector<uint8_t> held = Renderer::instance().readPixels(w, h);
    EXPECT_TRUE(designArea(held) == capture()) << "caught as the frame stood";
    step();
    step();
    EXPECT_TRUE(Renderer::instance().readPixels(w, h) == held);
    ASSERT_TRUE(backend->recreateContext());
    step();
    EXPECT_TRUE(Renderer::instance().readPixels(w, h) == held) << "painted again as it stood";
    EXPECT_EQ(backdrop->picturesDrawn(), 1u);

    // The second box opens while the first still comes in (its panel grows).
    Backdrop* lower = backdrop;
    Node* upperBox = Layer::create();
    Backdrop* upper = Backdrop::create();
    upperBox->addChild(upper);
    scene->addChild(upperBox, 20);
    const int opened = frame;
    while (frame - opened + 4 < Backdrop::kMovingFramesBeforeHold) {
        panel->setScale(5 + 0.01f * float(frame));
        step();
        ASSERT_TRUE(lower->showsPicture());
        ASSERT_FALSE(upper->showsPicture()) << "frame " << frame - opened;
    }
    for (int i = 0; i < 4 && !upper->showsPicture(); ++i) {
        panel->setScale(5 + 0.01f * float(frame));
        step();
    }
    EXPECT_TRUE(upper->showsPicture()) << "caught once the box beneath has come in";
    const std::vector<uint8_t> stacked = Renderer::instance().readPixels(w, h);
    panel->setScale(7);
    step();
    EXPECT_TRUE(Renderer::instance().readPixels(w, h) == stacked) << "the lower box held in the picture";
}

// At the top of a box, a picture of everything (the held screen, the dim, the box) that shows any
// move of the box live.
TEST_F(BackdropTest, AStillBoxIsOnePictureAndItsMovesShowLive) {
    openBox();
    Backdrop* top = Backdrop::create(Backdrop::Motion::Shown);
    box->addChild(top, 100);
    frames(3);
    ASSERT_TRUE(top->showsPicture());
    EXPECT_EQ(director.drawList().quadCount(), 1u);
    int w = 0, h = 0;
    EXPECT_TRUE(designArea(Renderer::instance().readPixels(w, h)) == capture());
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        panel->setPositionX(24 + float(i));
        sailor->setPositionX(20 + float(i)); // held beneath the box
        frames(1);
        EXPECT_FALSE(top->showsPicture());
        EXPECT_TRUE(backdrop->showsPicture());
        EXPECT_EQ(director.drawList().quadCount(), 2u);
    }
    Renderer::instance().setCountCoverage(true);
    const std::vector<uint8_t> moved = frame();
    Renderer::instance().setCountCoverage(false);
    EXPECT_TRUE(top->showsPicture());
    EXPECT_EQ(top->picturesDrawn(), 2u);
    // Taken from a copy of the held screen and the box drawn over it, then shown: the box's
    // 20 x 20 pixels and the picture's 48 x 96, not the held screen drawn once more.
    const FrameStats taken = Renderer::instance().lastStats();
    EXPECT_EQ(taken.copiedPixels, double(kWidth * kHeight));
    EXPECT_NEAR(taken.coveredPixels, 20.0 * 20.0 + 48.0 * 96.0, 1.0);
    EXPECT_EQ(backdrop->picturesDrawn(), 1u);
    EXPECT_TRUE(frame() == moved);
}

// Where nothing was drawn the frame shows its clear colour either way: the picture covers only
// what it holds, so a still underlay costs its own area, not the screen's.
TEST_F(BackdropTest, APictureCoversOnlyWhatItHolds) {
    sailor->setVisible(false);
    painted->setVisible(false);
    Backdrop* still = Backdrop::create(Backdrop::Motion::Shown);
    scene->addChild(still, 5);
    const std::vector<uint8_t> live = frame();
    const std::vector<uint8_t> shown = frame();
    ASSERT_TRUE(still->showsPicture());
    EXPECT_TRUE(shown == live);
    const Rect view{{0, 0}, director.winSize()};
    EXPECT_FLOAT_EQ(float(director.drawList().coveredArea(view)), 16.f * 16.f)
        << "the stripes' 16 x 16 units";
}

// A picture taken into a later one (a still part of the screen under a box) lets its memory go
// and is drawn again, as it was, once a frame shows it; the held screen under a still box keeps
// its own, so the box moves again over it at the cost of one picture.
TEST_F(BackdropTest, APictureTakenIntoALaterOneLetsItsMemoryGoUntilAFrameShowsItAgain) {
    Backdrop* still = Backdrop::create(Backdrop::Motion::Shown);
    scene->addChild(still, 5);
    const std::vector<uint8_t> before = frame();
    ASSERT_TRUE(frame() == before);
    ASSERT_TRUE(still->showsPicture());
    openBox();
    Backdrop* top = Backdrop::create(Backdrop::Motion::Shown);
    box->addChild(top, 100);
    frames(3);
    ASSERT_TRUE(top->showsPicture());
    EXPECT_FALSE(still->holdsMemory());
    EXPECT_TRUE(backdrop->holdsMemory()) << "the box may move again over the held screen";
    EXPECT_TRUE(top->holdsMemory());
    // A lost context makes again only what was on the GPU; the still part waits to be shown.
    const size_t resident = Texture2D::residentBytes();
    ASSERT_TRUE(backend->recreateContext());
    EXPECT_EQ(Texture2D::residentBytes(), resident);
    frames(1);
    // The box moves: the held screen shows at once, as it was; the still part stays in it.
    panel->setPositionX(25);
    int w = 0, h = 0;
    frames(1);
    EXPECT_FALSE(top->showsPicture());
    EXPECT_TRUE(designArea(Renderer::instance().readPixels(w, h)) == capture());
    EXPECT_TRUE(backdrop->holdsMemory());
    EXPECT_FALSE(still->holdsMemory());
    EXPECT_FALSE(top->holdsMemory()) << "a picture no frame shows";
    EXPECT_EQ(backdrop->picturesDrawn(), 1u) << "not taken again";
    box->removeFromParentAndCleanup(true);
    EXPECT_TRUE(frame() == before);
    EXPECT_TRUE(still->holdsMemory());
    EXPECT_EQ(still->picturesDrawn(), 1u);
}

} // namespace

// A screen switch lets go of pictures the frame does not draw. Under a box's shown picture the
// screen beneath is not drawn, but its pictures stay: the picture is painted again from them.
TEST_F(BackdropTest, PicturesUnderAShownPictureStayThroughAScreenSwitch) {
    openBox();
    frames(3);
    ASSERT_TRUE(backdrop->showsPicture());
    director.releaseUnusedPictures();
    frames(1);
    EXPECT_TRUE(stripes->getTexture()->holdsPixels());
    EXPECT_TRUE(sailor->getTexture()->holdsPixels());
}

// A closed box's pictures stay decoded while the textures on the GPU keep within the director's
// budget, so the box opened again reads nothing; over the budget they leave with the box.
TEST_F(BackdropTest, AClosedBoxsPicturesStayWhileTexturesKeepWithinTheBudget) {
    for (const bool overBudget : {false, true}) {
        SCOPED_TRACE(overBudget ? "over the budget" : "within the budget");
        director.setKeptPicturesBudget(overBudget ? 0 : size_t(32) << 20);
        openBox();
        frames(3);
        Texture2D* sheet = panel->getTexture();
        ASSERT_TRUE(sheet->holdsPixels());
        box->removeFromParentAndCleanup(true);
        frames(1);
        EXPECT_EQ(sheet->holdsPixels(), !overBudget);
        EXPECT_TRUE(stripes->getTexture()->holdsPixels()) << "what the frame drew stays";
    }
    director.setKeptPicturesBudget(size_t(32) << 20);
}

// A page shared by many texts beneath a box (its blocks written as texts come and go): a block
// the screen beneath does not read leaves the picture as it is; one it reads takes it again.
TEST_F(BackdropTest, ABlockWrittenOnASharedPageTakesThePictureAgainOnlyWhereItIsRead) {
    std::vector<uint8_t> pixels(16 * 8 * 4, 255);
    Texture2D* page = Texture2D::create(16, 8, pixels);
    Sprite* text = Sprite::createWithTexture(page, {0, 0, 8, 8}); // the page's left half
    text->setPosition(12, 80);
    scene->addChild(text);
    openBox();
    frames(2);
    ASSERT_TRUE(backdrop->showsPicture());
    const std::vector<uint8_t> red = [] {
        std::vector<uint8_t> block(6 * 6 * 4, 0);
        for (std::size_t i = 0; i < block.size(); i += 4)
            block[i] = block[i + 3] = 255;
        return block;
    }();
    page->updateRegion(9, 1, 6, 6, red.data()); // the right half, a text elsewhere
    const std::vector<uint8_t> held = frame();
    EXPECT_TRUE(backdrop->showsPicture());
    EXPECT_EQ(backdrop->picturesDrawn(), 1u) << "nothing it reads changed";
    page->updateRegion(1, 1, 6, 6, red.data()); // the text beneath
    const std::vector<uint8_t> changed = frame();
    EXPECT_EQ(backdrop->picturesDrawn(), 2u);
    EXPECT_TRUE(changed != held);
    EXPECT_TRUE(designArea(changed) == capture());
}
