/*
 * Steps the loading screen frame by frame, from its first sheet to the main scene built by its
 * start button. Tests call open first and then, where they need a ready screen, finishLoading,
 * since the button reacts only once loading is done. The numbered layers are singletons without a
 * parent until the main scene takes them. A scene change is therefore judged by the running scene,
 * by the parents of these layers and by the top bars in the fourth one.
 */
#include "screens/LoginLayer.h"
#include "screens/MainLayer.h"
#include "screens/MenuGoldLayer.h"
#include "shell/MFButton.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"
#include "shell/skyLayer.h"

#include "ScreenFixture.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/services/KeyValueStore.h"

#include <algorithm>
#include <vector>

namespace {

class Loading : public ScreenFixture {
  protected:
    // The loading screen running.
    LoginLayer* open() {
        login = LoginLayer::create();
        loginScene = show(login);
        return login;
    }
    // Loading takes twelve frames, so twenty steps leave some room while a stuck screen still
    // fails instead of hanging. It uses the login pointer, so open has to come first.
    void finishLoading() {
        for (int i = 0; i < 20 && !login->getStartButton()->isVisible(); ++i)
            step();
        ASSERT_TRUE(login->getStartButton()->isVisible());
    }

    LoginLayer* login = nullptr;
    engine::Scene* loginScene = nullptr;
    // Top bars in their layer: one for every main scene built.
    static size_t topBars() { return NBFourthLayer::getInstance()->getChildrenCount(); }
};

TEST_F(Loading, FreshInstallHasTheFirstMissionGateAndAdventureGateOpen) {
    // Shows that the store starts closed, so the gates found open below were opened by the loading
    // screen.
    ASSERT_FALSE(MFUtils::getMissionIsOpen(1));
    open();
    EXPECT_TRUE(MFUtils::getMissionIsOpen(1));
    EXPECT_TRUE(MFUtils::getGateIsOpen(101));
    EXPECT_TRUE(MFUtils::getMaoxianGateOpen(40001));
    EXPECT_FALSE(MFUtils::getMissionIsOpen(2));
    EXPECT_FALSE(MFUtils::getGateIsOpen(102));
    EXPECT_FALSE(MFUtils::getMaoxianGateOpen(40002));
    // Written to the file, not only held by the progress model.
    engine::KeyValueStore::instance().close();
    EXPECT_TRUE(MFUtils::getMissionIsOpen(1));
    EXPECT_TRUE(MFUtils::getMaoxianGateOpen(40001));
}

TEST_F(Loading, OneSheetAFrameTheBarCountsTwelfthsAndIsHiddenAt91) {
    open();
    std::vector<int> shown;
    while (!login->getStartButton()->isVisible() && shown.size() < 20) {
        // Read before the step, so the list starts at 0. The bar holds 100 * n / 12 in whole
        // numbers: one sheet gives 8, three give 25 and eleven give 91.
        shown.push_back(static_cast<int>(login->getProgressBar()->getPercentage()));
        EXPECT_TRUE(login->getProgressBar()->isVisible());
        step();
    }
    // Twelve frames: eleven sheets, then the frame that ends loading.
    EXPECT_EQ(shown, (std::vector<int>{0, 8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91}));
    EXPECT_EQ(login->getLoadedCount(), 11);
    EXPECT_FALSE(login->getProgressBar()->isVisible());
    // The last frame hides the bar without moving it, so it stays at 91 and does not reach 100.
    // The exact comparison also needs the stored value to be whole; 91.67 would fail.
    EXPECT_EQ(login->getProgressBar()->getPercentage(), 91);
    EXPECT_EQ(audio->count("playBackgroundMusic music/music_login.mp3 loop"), 1u);
}

TEST_F(Loading, CloudsStandStillWhileLoadingAndDriftOnceReady) {
    open();
    skyLayer* sky = nullptr;
    for (engine::Node* child : login->getChildren())
        if (auto* found = dynamic_cast<skyLayer*>(child)) sky = found;
    ASSERT_NE(sky, nullptr);
    // Counts the sky's children that have an action running, so a cloud that merely exists does
    // not count as moving.
    auto moving = [sky] {
        const auto& clouds = sky->getChildren();
        return std::count_if(clouds.begin(), clouds.end(),
                             [](engine::Node* n) { return n->numberOfRunningActions() > 0; });
    };
    EXPECT_EQ(moving(), 0);
    finishLoading();
    EXPECT_EQ(moving(), 8);
}

// Both strips scroll two copies' length, then jump back unseen: the copies repeat every s - 95.
TEST_F(Loading, SeaStripsScrollAtTheirOwnSpeedsAndStartOverAtMinus95) {
    open();
    finishLoading();
    engine::Sprite* front = login->getFrontSea();
    engine::Sprite* back = login->getBackSea();
    ASSERT_TRUE(front && back);
    const float s = front->getContentSize().width;
    EXPECT_EQ(front->getChildrenCount(), 3u);
    const float frontY = front->getPositionY();
    // The back strip is the faster one: it covers 2 * (s - 95) in 12 seconds of 60 frames. With s
    // = 1095 that is 2000 / 720 = 2.8 a frame, so the tolerance is about 4.2.
    const float frame = 1.5f * 2 * (s - 95) / 12 / 60; // a frame and a half of the faster strip
    // With s = 1095 the back strip is now at -95 - 1000 = -1095. The front one needs 17 seconds
    // for the same distance and is at -95 - 2000 * 6 / 17, about -801.
    step(6 * 60); // 6 s: half of the back strip's run, a little over a third of the front's
    EXPECT_NEAR(back->getPositionX(), -95 - (s - 95), frame);
    EXPECT_NEAR(front->getPositionX(), -95 - 2 * (s - 95) * 6 / 17, frame);
    // 12.5 seconds in all. The back strip jumped back at 12, so it has run for half a second: with
    // s = 1095 it is at about -178.
    step(6 * 60 + 30); // the back strip started over half a second ago
    EXPECT_NEAR(back->getPositionX(), -95 - 2 * (s - 95) * 0.5f / 12, frame);
    EXPECT_GT(back->numberOfRunningActions(), 0u);
    // 18 seconds in all. The front strip started over at 17 and has run for one second, which puts
    // it at about -213 for s = 1095.
    step(5 * 60 + 30); // and the front one
    EXPECT_NEAR(front->getPositionX(), -95 - 2 * (s - 95) * 1 / 17, frame);
    EXPECT_EQ(front->getPositionY(), frontY);
}

TEST_F(Loading, StartIsDeafWhileLoading) {
    open();
    // This is the point that starts the game in the next test, so nothing happening here is due to
    // loading and not to a tap beside the button.
    tap({320, 108});
    step(2);
    EXPECT_EQ(director.getRunningScene(), loginScene);
    EXPECT_EQ(topBars(), 0u);
    EXPECT_EQ(NBFirstLayer::getInstance()->getParent(), nullptr);
}

TEST_F(Loading, StartBuildsTheMainSceneWithTheTenLayers) {
    open();
    finishLoading();
    tap({320, 108});
    // The new scene takes over with the next frame, so the running scene is read only after a
    // step.
    step();
    engine::Scene* main = director.getRunningScene();
    ASSERT_NE(main, loginScene);
    EXPECT_EQ(main->getChildrenCount(), 10u);
    // Ten entries match the ten children counted above, so the scene holds these layers and
    // nothing else. The half layers take a z between their neighbours, such as 35 between 30 and
    // 40.
    const std::vector<std::pair<engine::Layer*, int>> layers = {
        {NBFirstLayer::getInstance(), 5},        {NBSecondLayer::getInstance(), 10},
        {NBThirdLayer::getInstance(), 20},       {NBFourthLayer::getInstance(), 30},
        {NBFourthHalfLayer::getInstance(), 35},  {NBFivethLayer::getInstance(), 40},
        {NBSixthLayer::getInstance(), 50},       {NBSeventhLayer::getInstance(), 60},
        {NBSeventhHalfLayer::getInstance(), 65}, {NBTopLayer::getInstance(), 70}};
    for (const auto& [layer, z] : layers) {
        EXPECT_EQ(layer->getParent(), main) << z;
        EXPECT_EQ(layer->getZOrder(), z);
    }
    ASSERT_EQ(topBars(), 1u);
    EXPECT_NE(dynamic_cast<MenuGoldLayer*>(NBFourthLayer::getInstance()->getChildren().front()), nullptr);
    ASSERT_EQ(NBFirstLayer::getInstance()->getChildrenCount(), 1u);
    auto* screen = dynamic_cast<MainLayer*>(NBFirstLayer::getInstance()->getChildren().front());
    ASSERT_NE(screen, nullptr);
    engine::Node* map = screen->getChildByTag(MainLayer::kMapTag);
    ASSERT_NE(dynamic_cast<MainMessionLayer*>(map), nullptr);
    EXPECT_EQ(map->getZOrder(), MainLayer::kMapZ);
    EXPECT_EQ(audio->count("playBackgroundMusic music/music_index.mp3 loop"), 1u);
}

TEST_F(Loading, ASecondStartBeforeTheSceneChangesBuildsNothing) {
    open();
    finishLoading();
    // Two direct calls and a real tap all come before the step, while the old scene is still
    // running. A second build would show as another top bar, or as layers whose parent is not the
    // running scene.
    login->Login(login->getStartButton());
    login->Login(login->getStartButton());
    tap({320, 108});
    step();
    EXPECT_EQ(topBars(), 1u);
    EXPECT_NE(director.getRunningScene(), loginScene);
    EXPECT_EQ(NBFirstLayer::getInstance()->getParent(), director.getRunningScene());
    EXPECT_EQ(NBTopLayer::getInstance()->getParent(), director.getRunningScene());
    EXPECT_EQ(director.getRunningScene()->getChildrenCount(), 10u);
}

TEST_F(Loading, BackKeyOpensAndClosesTheSettingsBox) {
    open();
    director.handleBackKey();
    engine::Node* box = login->getChildByTag(ScreenHooks::kSettingsBoxTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getZOrder(), ScreenHooks::kSettingsBoxZ);
    director.handleBackKey();
    EXPECT_EQ(login->getChildByTag(ScreenHooks::kSettingsBoxTag), nullptr);
    // One entry for two key presses: the second press closed the box already there and did not ask
    // for a new one.
    EXPECT_EQ(screens.opened, std::vector<std::string>{"settings"});
}

TEST_F(Loading, BackKeyWithoutASettingsBoxChangesNothing) {
    // These ports answer the request for a settings box with null. The screen must cope with that
    // and not add it as a child.
    struct NoSettings final : ScreenPortsDouble {
        engine::Node* settingsBox() override { return nullptr; }
    } none;
    // Wired before open, so the loading screen works with these ports from its start.
    GameSession::current().wire({boxes, none});
    open();
    const size_t children = login->getChildrenCount();
    director.handleBackKey();
    EXPECT_EQ(login->getChildrenCount(), children);
}

} // namespace
