/*
 * Drives the Director through whole frames and checks what it coordinates: coordinate mapping,
 * frame order, scene changes, picture release and decoding, pausing, the application's callbacks,
 * and back key and touch delivery. The fixture supplies the director and a frames(n) helper that
 * advances it. A requested scene change takes effect at the next step, so the tests run a frame
 * between asking for a scene and checking it. Objects that must be examined after leaving the
 * stage are held in a RefPtr, since the director's own hold on them may be gone by then.
 */
#include "engine/actions/ActionInterval.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/TextureCache.h"
#include "engine/support/EngineTest.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;
using enginetest::kFrame;

namespace {

using DirectorTest = EngineTest;

void expectNear(Vec2 actual, Vec2 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

} // namespace

TEST_F(DirectorTest, ShowAllMapsWindowPixelsOntoTheDesignArea) {
    // The launch rule: 640 wide, the height from the window's aspect.
    director.setFramePixels({720, 1280});
    // 1280 × 640 / 720 is about 1137.78, so both axes have the same scale, 720 / 640 = 1.125
    // pixels per design unit, and no border is left.
    const float designHeight = 1280.f * 640 / 720;
    director.setDesignResolution(640, designHeight);
    EXPECT_NEAR(designHeight, 1137.78f, 0.01f);
    Rect vp = director.viewport();
    EXPECT_EQ(vp, (Rect{0, 0, 720, 1280})) << "equal aspect: no border";
    const struct {
        Vec2 window, design;
        const char* what;
    } points[] = {
        {{0, 0}, {0, designHeight}, "top left"},
        {{720, 1280}, {640, 0}, "bottom right"},
        {{360, 640}, {320, designHeight / 2}, "centre"},
        {{72, 128}, {64, designHeight * 0.9f}, "a tenth in"},
    };
    // Window y grows downwards and design y upwards, so the conversion divides by 1.125 and flips
    // y. For {72, 128}: x is 72 / 1.125 = 64 and y is (1280 - 128) / 1.125 = 1024, nine tenths of
    // the design height. Going back must give the same window point.
    for (auto& p : points) {
        expectNear(director.convertToGL(p.window), p.design, 1e-3f, p.what);
        expectNear(director.convertToUI(p.design), p.window, 1e-3f, p.what);
    }
}

TEST_F(DirectorTest, ShowAllLetterboxesAnOtherAspect) {
    director.setFramePixels({1000, 960});
    director.setDesignResolution(640, 960);
    // The smaller ratio sets the scale: min(1000 / 640, 960 / 960) = 1. The area is then 640 wide,
    // and the spare 360 pixels are split into 180 on either side.
    EXPECT_EQ(director.viewport(), (Rect{180, 0, 640, 960}));
    expectNear(director.convertToGL({180, 960}), {0, 0}, 1e-4f, "left border edge");
    expectNear(director.convertToGL({820, 0}), {640, 960}, 1e-4f, "right border edge");
    // Changing the window alone must recompute the viewport from the design size already set: the
    // scale is 1 again, and the spare 40 pixels of height leave 20 above and below.
    director.setFramePixels({640, 1000});
    EXPECT_EQ(director.viewport(), (Rect{0, 20, 640, 960}));
}

TEST_F(DirectorTest, AFrameRunsQueueTicksActionsSceneSwitchAndDrawsInThatOrder) {
    std::string order;
    Scene* scene = Scene::create();
    LayerColor* backdrop = LayerColor::create({10, 20, 30, 255});
    scene->addChild(backdrop);
    director.runWithScene(scene);
    EXPECT_EQ(director.getRunningScene(), nullptr) << "the switch waits for the next step";
    // Each stage appends its own letter, so the string records both the order and how often each
    // one ran.
    MainThreadQueue::instance().post([&] { order += "q"; });
    director.scheduler().schedule(
        scene, "t", [&](float) { order += "t"; }, 0);
    // Work after the frame sees it drawn, and runs once.
    director.runAfterNextFrame([&] { order += director.drawList().quadCount() == 1 ? "a" : "early"; });
    frames(1);
    EXPECT_EQ(director.getRunningScene(), scene);
    // The scene was only waiting when the frame began, yet its tick ran in that same frame.
    EXPECT_EQ(order, "qt") << "the frame ends without the work after it";
    EXPECT_EQ(director.drawList().quadCount(), 1u);
    EXPECT_EQ(Renderer::instance().lastStats().drawCalls, 1u);
    EXPECT_EQ(director.getTotalFrames(), 1u);
    EXPECT_FLOAT_EQ(director.getDeltaTime(), kFrame);
    frames(2);
    // The second frame first runs the pending work, adding "a", then ticks; the third only ticks,
    // which shows that the work ran once.
    EXPECT_EQ(order, "qtatt");
}

TEST_F(DirectorTest, ReplacingASceneCleansTheOldOnePushingKeepsIt) {
    // The RefPtrs keep the scenes alive after they leave the stage, so their state can still be
    // read.
    RefPtr<Scene> first(Scene::create());
    RefPtr<Scene> second(Scene::create());
    RefPtr<Scene> third(Scene::create());
    director.runWithScene(first.get());
    frames(1);
    first->runAction(MoveBy::create(10, {1, 0}));
    // Being covered stops the scene from running but must leave its action in place, because
    // popScene brings the same scene back.
    director.pushScene(second.get());
    frames(1);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(first->numberOfRunningActions(), 1u) << "a pushed-over scene keeps its actions";
    director.popScene();
    frames(1);
    EXPECT_EQ(director.getRunningScene(), first.get());
    // Unlike a push, a replacement means no return is expected, so the old scene's actions are
    // removed although the RefPtr keeps the scene itself alive.
    director.replaceScene(third.get());
    frames(1);
    EXPECT_EQ(director.getRunningScene(), third.get());
    EXPECT_EQ(first->numberOfRunningActions(), 0u) << "a replaced scene is cleaned up";
}

// A screen's pictures leave the cache when the screen goes; those another scene (one below,
// or one a sprite still holds) uses, and those of the new screen, stay.
TEST_F(DirectorTest, PicturesOnlyAGoneSceneUsedAreReleasedWithIt) {
    TextureCache& cache = TextureCache::instance();
    // Returns the texture as the cache holds it, so the sprites and the cache refer to the same
    // entry.
    auto picture = [&](const std::string& key) {
        cache.addTexture(key, Texture2D::create(2, 2, std::vector<uint8_t>(16, 255)));
        return cache.textureForKey(key);
    };
    auto sceneShowing = [](Texture2D* texture) {
        Scene* scene = Scene::create();
        scene->addChild(Sprite::createWithTexture(texture));
        return scene;
    };
    director.runWithScene(sceneShowing(picture("map")));
    frames(1);
    director.pushScene(sceneShowing(picture("settings")));
    frames(1);
    EXPECT_TRUE(cache.textureForKey("map")) << "the scene below still shows it";
    // This sprite is in no scene; its own hold on the texture is what must keep "kept" in the
    // cache.
    RefPtr<Sprite> kept(Sprite::createWithTexture(picture("kept")));
    // Replaces the settings scene on top of the stack, while the map scene stays below it.
    director.replaceScene(sceneShowing(picture("battle")));
    frames(1);
    EXPECT_FALSE(cache.textureForKey("settings")) << "only the scene that went used it";
    EXPECT_TRUE(cache.textureForKey("map"));
    EXPECT_TRUE(cache.textureForKey("battle"));
    EXPECT_TRUE(cache.textureForKey("kept"));
    // Now battle is the scene that goes, and the map scene underneath runs again.
    director.popScene();
    frames(1);
    EXPECT_FALSE(cache.textureForKey("battle"));
    EXPECT_TRUE(cache.textureForKey("map"));
    // The cache is shared through instance(), so the entries are cleared before another test uses
    // it.
    cache.removeAllTextures();
}

// A start decodes the pictures of the screen about to show while the GL context still starts:
// what is visible, through its parents, and nothing hidden (a battle's hidden map stays unread).
TEST_F(DirectorTest, ShownPicturesOfTheSceneAboutToShowAreDecodedAndHiddenOnesAreNot) {
    std::vector<std::string> decoded;
    auto picture = [&](const std::string& name) {
        // The loader runs when the pixels are first needed and notes its name, so the list shows
        // which pictures were decoded and how often.
        return Texture2D::createDeferred(2, 2, [&decoded, name]() -> std::optional<std::vector<uint8_t>> {
            decoded.push_back(name);
            return std::vector<uint8_t>(16, 255);
        });
    };
    Scene* scene = Scene::create();
    Node* shown = Node::create();
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene->addChild(shown);
    scene->addChild(hidden);
    shown->addChild(Sprite::createWithTexture(picture("backdrop")));
    Sprite* button = Sprite::createWithTexture(picture("button"));
    shown->addChild(button);
    button->addChild(Sprite::createWithTexture(picture("icon")));
    // Two ways of being hidden are covered: this sprite is switched off itself under a visible
    // parent, while the hidden map is a visible sprite under a hidden parent.
    Sprite* off = Sprite::createWithTexture(picture("switched off"));
    off->setVisible(false);
    shown->addChild(off);
    hidden->addChild(Sprite::createWithTexture(picture("hidden map")));
    director.runWithScene(scene);
    // No frame has run yet, so the scene is still waiting to start and the decoding has to look at
    // that one rather than at a running scene.
    director.decodeShownPictures();
    // Sorted because the order of decoding is not part of what is checked.
    std::sort(decoded.begin(), decoded.end());
    EXPECT_EQ(decoded, (std::vector<std::string>{"backdrop", "button", "icon"}));
    frames(1);
    EXPECT_EQ(decoded.size(), 3u) << "the frame decodes nothing twice";
}

TEST_F(DirectorTest, PauseStopsTicksButKeepsDrawingStopAnimationStopsBoth) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({255, 255, 255, 255}));
    director.runWithScene(scene);
    frames(1);
    int ticks = 0;
    scene->schedule("t", [&](float) { ++ticks; });
    director.pause();
    // Paused frames still count: one before the pause and three during it make 4.
    frames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director.getTotalFrames(), 4u);
    director.resume();
    frames(1);
    EXPECT_EQ(ticks, 1);
    director.stopAnimation();
    // Stopped frames don't count at all: the total stays at the 5 reached after resume.
    frames(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(director.getTotalFrames(), 5u);
    director.startAnimation();
    frames(1);
    EXPECT_EQ(ticks, 2);
}

TEST_F(DirectorTest, BackgroundAndForegroundReachTheApplication) {
    struct App : Application {
        std::string log;
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {
            log += "b";
            // The callback stops the animation itself, as an application would, and the one below
            // starts it again.
            Director::instance().stopAnimation();
        }
        void applicationWillEnterForeground() override {
            log += "f";
            Director::instance().startAnimation();
        }
    } app;
    director.setApplication(&app);
    director.enterBackground();
    EXPECT_FALSE(director.isAnimating());
    director.enterForeground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_EQ(app.log, "bf");
    // The application is a local object, so the director must drop its pointer before the test
    // returns.
    director.setApplication(nullptr);
}

TEST_F(DirectorTest, MainLoopRunsFixedStepsUntilEndThenTakesTheScenesDown) {
    struct App : Application {
        int steps = 0;
        RefPtr<Scene> scene;
        bool applicationDidFinishLaunching() override {
            scene = Scene::create();
            scene->schedule("t", [this](float dt) {
                EXPECT_FLOAT_EQ(dt, kFrame);
                // end() is called from inside the fifth tick. No further tick may follow, so steps
                // stays at 5.
                if (++steps == 5) Director::instance().end();
            });
            Director::instance().runWithScene(scene.get());
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.steps, 5);
    // Ending by end() takes the scene off the stage and removes its scheduled callback; the
    // application's RefPtr is what still allows asking it.
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_FALSE(app.scene->isRunning());
    EXPECT_FALSE(app.scene->isScheduled("t"));
}

TEST_F(DirectorTest, TheFrameLimitStopsTheLoopAndLeavesTheSceneInPlace) {
    // Reaching the frame limit makes mainLoop return without taking scenes down, in contrast to
    // end().
    director.configure({.maxFrames = 7});
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.mainLoop();
    EXPECT_EQ(director.getTotalFrames(), 7u);
    EXPECT_EQ(director.getRunningScene(), scene);
}

TEST_F(DirectorTest, ConfigurationSetsRateSizesAndRejectsNonsense) {
    director.configure(
        {.framesPerSecond = 30, .frameWidth = 720, .frameHeight = 1280, .contentScaleFactor = 1.3f});
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 30);
    // No design size was given, and winSize matches the frame size.
    EXPECT_EQ(director.winSize(), (Size{720, 1280}));
    EXPECT_FLOAT_EQ(director.contentScaleFactor(), 1.3f);
    // A zero interval, a negative width and a zero scale are each refused, and the earlier values
    // stay in force.
    director.setAnimationInterval(0);
    director.setDesignResolution(-1, 5);
    director.setContentScaleFactor(0);
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 30);
    EXPECT_EQ(director.visibleSize(), (Size{720, 1280}));
    EXPECT_FLOAT_EQ(director.contentScaleFactor(), 1.3f);
}

TEST_F(DirectorTest, BackKeyGoesToTheNewestHandlerThatTakesIt) {
    struct Owner : Ref {};
    RefPtr<Owner> owner(new Owner);
    // The new object carries a reference of its own besides the RefPtr's; giving it up leaves the
    // RefPtr as sole owner.
    owner->release();
    std::string log;
    KeypadDispatcher& keys = director.keypadDispatcher();
    // The comma expression appends to the log and then returns true, which means the key was
    // taken; false hands it on to the next older handler.
    keys.addBackHandler(owner.get(), [&] { return log += "old ", true; });
    auto passing = keys.addBackHandler(owner.get(), [&] { return log += "passes ", false; });
    EXPECT_TRUE(keys.dispatchBack());
    keys.removeHandler(passing);
    keys.addBackHandler(owner.get(), [&] { return log += "new ", true; });
    director.handleBackKey();
    // The first press asks "passes", which declines, then "old". With "passes" removed, the second
    // press stops at "new" and doesn't reach "old".
    EXPECT_EQ(log, "passes old new ");
    // Removing by owner drops both handlers that are left, so nobody takes the next press.
    keys.removeHandler(owner.get());
    EXPECT_FALSE(keys.dispatchBack());
}

TEST_F(DirectorTest, TouchesArriveInDesignUnits) {
    director.setFramePixels({720, 1280});
    director.setDesignResolution(640, 1280.f * 640 / 720);
    Vec2 seen;
    struct Owner : Ref {};
    RefPtr<Owner> owner(new Owner);
    owner->release();
    director.touchDispatcher().addTargetedHandler(owner.get(), 0, true,
                                                  {[&](const Touch& t) {
                                                       seen = t.getLocation();
                                                       return true;
                                                   },
                                                   {},
                                                   {},
                                                   {}});
    // The bottom centre of the window: 360 / 1.125 = 320, and the lowest window row becomes y = 0
    // in design units.
    director.handleTouch(0, TouchPhase::Began, {360, 1280});
    expectNear(seen, {320, 0}, 1e-3f, "bottom centre");
}

TEST_F(DirectorTest, LayersHearTheBackKeyOnlyWhileOnTheStage) {
    struct Settings : Layer {
        int presses = 0;
        bool onKeyBack() override { return ++presses, true; }
    };
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    frames(1);
    auto* layer = makeAutoreleased<Settings>();
    // Enabled before the layer is on the stage, so the first press must not reach it; entering the
    // stage is what makes the setting count.
    layer->setKeypadEnabled(true);
    director.handleBackKey();
    scene->addChild(layer);
    director.handleBackKey();
    layer->setKeypadEnabled(false);
    director.handleBackKey();
    layer->setKeypadEnabled(true);
    director.handleBackKey();
    // Of the four presses, the second and the fourth count: the first came before the layer was
    // added, the third while its keypad was disabled.
    EXPECT_EQ(layer->presses, 2);
    layer->removeFromParent(); // exits: the handler goes with it
    EXPECT_FALSE(director.keypadDispatcher().dispatchBack());
}
