/*
 * Checks how a launch picks the design size from the surface's pixels, and how the app object
 * starts the game and reacts to background and foreground. The DesignSize tests feed
 * designSizeFor() plain sizes and pass the results to XYSceneControll, which derives the scene
 * offsets from them. The Launch tests go through the shared Director instead: the frame pixels are
 * set before applicationDidFinishLaunching(), and the recording audio engine shows which sounds
 * were touched.
 */
#include "app/AppDelegate.h"
#include "shell/XYSceneControll.h"

#include "../shell/ShellFixture.h"

#include "engine/scene/Scene.h"

#include <limits>

namespace {

struct DesignCase {
    engine::Size frame, design, offset;
};

TEST(DesignSize, KeepsOneSideAt640Or960AndCentresTheFrame) {
    // The base shape is 640 x 960. A taller frame keeps the width: 720 x 1280 gives 1280 * 640 /
    // 720 = 1137.78, and half of the extra 177.78 is the offset 88.89. A wider one keeps the
    // height: 1536 x 2048 gives 720 x 960, with 80 / 2 = 40 at each side.
    const DesignCase cases[] = {
        {{720, 1280}, {640, 1137.78f}, {0, 88.89f}},
        {{1536, 2048}, {720, 960}, {40, 0}},
        {{640, 960}, {640, 960}, {0, 0}},
        {{1080, 1620}, {640, 960}, {0, 0}},
    };
    for (const auto& c : cases) {
        const engine::Size design = AppDelegate::designSizeFor(c.frame);
        EXPECT_NEAR(design.width, c.design.width, 0.01) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(design.height, c.design.height, 0.01) << c.frame.width << "x" << c.frame.height;
        XYSceneControll::getInstance()->setDesignSize(design);
        EXPECT_NEAR(XYSceneControll::getInstance()->getSceneOffsetX(), c.offset.width, 0.01);
        EXPECT_NEAR(XYSceneControll::getInstance()->getSceneOffsetY(), c.offset.height, 0.01);
        EXPECT_EQ(XYSceneControll::getInstance()->getOriginInScene(),
                  -XYSceneControll::getInstance()->getScenePosition());
    }
}

// A surface handed over before it has a size gives the base design, never a NaN or infinite side.
TEST(DesignSize, AFrameWithoutAreaKeepsTheBaseDesign) {
    // Comparisons with NaN are false, so a check such as `width <= 0` alone would let it through,
    // and infinity counts as positive.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const engine::Size frame : {engine::Size{0, 0}, engine::Size{0, 960}, engine::Size{640, 0},
                                     engine::Size{-5, 960}, engine::Size{nan, 960}, engine::Size{inf, 960}}) {
        const engine::Size design = AppDelegate::designSizeFor(frame);
        EXPECT_EQ(design, (engine::Size{640, 960})) << frame.width << "x" << frame.height;
    }
}

class Launch : public ShellFixture {};

TEST_F(Launch, SetsTheFrameThenPreloadsMusicAndRunsTheFirstScene) {
    engine::Director& director = engine::Director::instance();
    director.purge();
    director.setFramePixels({720, 1280});
    engine::Scene* first = nullptr;
    // The factory keeps the pointer it hands out, so the test can tell that this very scene runs.
    AppDelegate app([&first] { return first = engine::Scene::create(); });
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60);
    EXPECT_EQ(engine::FileUtils::instance().searchPaths(), std::vector<std::string>{"w640"});
    EXPECT_FLOAT_EQ(director.contentScaleFactor(), 1.3f);
    EXPECT_NEAR(director.winSize().height, 1137.78, 0.01);
    EXPECT_EQ(XYSceneControll::getInstance()->getDesignSize(), director.winSize());
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"preloadBackgroundMusic music/music_login_bg.mp3",
                                                      "preloadBackgroundMusic music/music_index_bg.mp3"}));
    step();
    EXPECT_EQ(director.getRunningScene(), first);
}

TEST_F(Launch, BackgroundStopsFramesAndSoundForegroundBringsThemBack) {
    AppDelegate app([] { return engine::Scene::create(); });
    engine::Director& director = engine::Director::instance();
    director.setApplication(&app);
    director.enterBackground();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(audio->count("pauseBackgroundMusic"), 1u);
    EXPECT_EQ(audio->count("pauseAllEffects"), 1u);
    director.enterForeground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_EQ(audio->count("resumeBackgroundMusic"), 1u);
    EXPECT_EQ(audio->count("resumeAllEffects"), 1u);
    // The app is a local object, so the director must let go of it before the test returns.
    director.setApplication(nullptr);
}

TEST_F(Launch, WithoutAFirstSceneLaunchFails) {
    AppDelegate app([] { return nullptr; });
    EXPECT_FALSE(app.applicationDidFinishLaunching());
}

} // namespace
