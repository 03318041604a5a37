// The back key from the real launch, with the game's own wiring: loading screen, start, then
// the boxes a player opens by taps; back always answers the topmost thing on the screen.
#include "app/AppDelegate.h"
#include "battle/BattleLaunch.h"
#include "battle/gameMainLayer.h"
#include "overlays/MFGameGuideLayer.h"
#include "overlays/MFPauseBox.h"
#include "panels/MFHeroInfoBox.h"
#include "platform/HostBridge.h"
#include "platform/RecordingHostBridge.h"
#include "platform/settings/MFSetBox.h"
#include "screens/LoginLayer.h"
#include "shell/NBLayerStack.h"

#include "game/screens/ScreenFixture.h"

#include "engine/services/NotificationCenter.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

class BackKey : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (IsSkipped()) return;
        HostBridge::setInstance(std::make_unique<RecordingHostBridge>());
        engine::NotificationCenter::instance().addObserver(this, "GAME_CONTINUE", [this] { ++continues; });
    }
    void TearDown() override {
        engine::NotificationCenter::instance().removeAllObservers(this);
        director.setApplication(nullptr);
        ScreenFixture::TearDown();
        HostBridge::setInstance(nullptr);
    }
    // Launches the game as the desktop host does, with `first` as its first scene.
    void launch(std::function<engine::Scene*()> first) {
        app = std::make_unique<AppDelegate>(std::move(first));
        director.setApplication(app.get());
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        step();
    }
    // The loading screen, then its start button once it shows: the main screen.
    void launchToMainScreen() {
        launch(&LoginLayer::createScene);
        step(240);
        tap({320, 108});
        step(30);
        ASSERT_NE(NBFirstLayer::getInstance()->getParent(), nullptr);
    }
    void back() {
        director.handleBackKey();
        step();
    }
    void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    template <class T> static std::vector<T*> boxes(const engine::Node* layer) {
        std::vector<T*> out;
        for (engine::Node* child : layer->getChildren())
            if (auto* box = dynamic_cast<T*>(child)) out.push_back(box);
        return out;
    }
    static size_t settingsBoxes() {
        return boxes<MFSetBox>(NBTopLayer::getInstance()).size() +
               boxes<MFSetBox>(NBSixthLayer::getInstance()).size();
    }

    std::unique_ptr<AppDelegate> app;
    int continues = 0;
};

TEST_F(BackKey, OnTheMainScreenItOpensAndClosesTheSettingsBox) {
    launchToMainScreen();
    EXPECT_EQ(settingsBoxes(), 0u);
    back();
    EXPECT_EQ(settingsBoxes(), 1u);
    back();
    EXPECT_EQ(settingsBoxes(), 0u);
}

TEST_F(BackKey, ClosesTheTopmostBoxFirstAndOpensNothingOverAPanel) {
    launchToMainScreen();
    tap({74, 84}); // the crew panel, with its guide the first time
    step(10);
    ASSERT_EQ(boxes<MFHeroInfoBox>(NBSixthLayer::getInstance()).size(), 1u);
    ASSERT_EQ(boxes<MFGameGuideLayer>(NBSeventhHalfLayer::getInstance()).size(), 1u);
    back(); // the guide does not take a back press before it takes taps
    EXPECT_EQ(boxes<MFGameGuideLayer>(NBSeventhHalfLayer::getInstance()).size(), 1u);
    seconds(MFGameGuideLayer::kReadyDelay);
    back();
    EXPECT_TRUE(boxes<MFGameGuideLayer>(NBSeventhHalfLayer::getInstance()).empty());
    EXPECT_EQ(boxes<MFHeroInfoBox>(NBSixthLayer::getInstance()).size(), 1u);
    EXPECT_EQ(settingsBoxes(), 0u);
    back();
    EXPECT_TRUE(boxes<MFHeroInfoBox>(NBSixthLayer::getInstance()).empty());
    EXPECT_EQ(settingsBoxes(), 0u);
    back();
    EXPECT_EQ(settingsBoxes(), 1u);
}

TEST_F(BackKey, InABattleItPausesAndInThePauseBoxItContinues) {
    launch([] {
        BattleLaunch battle;
        battle.gate = 101;
        return createBattleScene(battle);
    });
    seconds(MFGameGuideLayer::kReadyDelay + 0.1f);
    back(); // the goals guide over the deal closes and the fight starts
    ASSERT_TRUE(boxes<MFGameGuideLayer>(NBFivethLayer::getInstance()).empty());
    EXPECT_EQ(continues, 1);
    seconds(3); // the deal settles
    back();
    ASSERT_EQ(boxes<MFPauseBox>(NBSixthLayer::getInstance()).size(), 1u);
    EXPECT_EQ(boxes<gameMainLayer>(NBFivethLayer::getInstance()).size(), 1u);
    EXPECT_EQ(settingsBoxes(), 0u);
    back();
    EXPECT_TRUE(boxes<MFPauseBox>(NBSixthLayer::getInstance()).empty());
    EXPECT_EQ(continues, 2);
    EXPECT_EQ(boxes<gameMainLayer>(NBFivethLayer::getInstance()).size(), 1u);
}

} // namespace
