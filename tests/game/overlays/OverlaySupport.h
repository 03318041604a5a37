#pragma once
// The main scene with its ten layers on a headless director, a virtual clock, a recording
// audio engine and host, a fresh store and the resource pack; a battle of gate 101 in the
// battle layer, the game's own boxes over it (its guides left out), and a stand-in main screen and toasts
// that note how they were asked for.
#include "../FreshStore.h"
#include "../PortsDouble.h"
#include "app/GamePorts.h"
#include "battle/gameMainLayer.h"
#include "data/MFGateConfList.h"
#include "platform/HostBridge.h"
#include "platform/RecordingHostBridge.h"
#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/NotificationCenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace overlaytest {

inline constexpr float kFrame = 1.f / 60;
inline constexpr int kMainScreenTag = 5151;

// The game's battle boxes, but no guide: the battle's buttons take presses at once.
class OverlayBoxes final : public BattlePortsDouble {
  public:
    void openPause() override { m_game.openPause(); }
    void openShop(ShopKind kind) override { m_game.openShop(kind); }
    void showRampageBanner() override { m_game.showRampageBanner(); }
    void showSkillBanner(int heroId) override { m_game.showSkillBanner(heroId); }
    void showResult(const battle::GateResult& result) override { m_game.showResult(result); }

  private:
    GamePorts m_game;
};

class OverlayScreens final : public ScreenPortsDouble {
  public:
    std::vector<bool> mainScreens; // turnToNewest of every main screen made

    engine::Node* mainScreen(bool turnToNewest) override {
        mainScreens.push_back(turnToNewest);
        engine::Node* screen = engine::Node::create();
        screen->setTag(kMainScreenTag);
        return screen;
    }
    engine::Node* battle(const MFGateConf* gate) override { return m_game.battle(gate); }

  private:
    GamePorts m_game;
};

class OverlayTest : public ::testing::Test {
  protected:
    FreshStore store;
    engine::Director& director = engine::Director::instance();
    engine::RecordingAudioEngine* audio = nullptr;
    RecordingHostBridge* host = nullptr;
    engine::Scene* scene = nullptr;
    gameMainLayer* battle = nullptr;
    OverlayBoxes boxes;
    OverlayScreens screens;
    std::vector<bool>& mainScreens = screens.mainScreens;
    std::vector<std::pair<std::string, int>>& toasts = screens.toasts;
    int continues = 0;
    std::string hostLanguage; // the device's language code; empty: English

    void SetUp() override {
        const char* res = std::getenv("TARROWIND_RES");
        if (!res) GTEST_SKIP() << "the resource pack is not built";
        director.configure({.contentScaleFactor = 1.3f}); // the pack's pictures are 1.3 pixels a unit
        engine::Clock::instance().useVirtual(1'700'000'000.0);
        engine::Random::instance().fixSeed(7);
        auto recorder = std::make_unique<engine::RecordingAudioEngine>();
        audio = recorder.get();
        engine::AudioEngine::setInstance(std::move(recorder));
        auto bridge = std::make_unique<RecordingHostBridge>();
        host = bridge.get();
        host->language = hostLanguage;
        HostBridge::setInstance(std::move(bridge));
        engine::FileUtils::instance().setResourceRoot(res);
        engine::FileUtils::instance().setSearchPaths({"w640"});
        GameSession::current().wire({boxes, screens});
        engine::NotificationCenter::instance().addObserver(this, "GAME_CONTINUE", [this] { ++continues; });

        scene = engine::Scene::create();
        NBLayerStack::attachTo(scene);
        director.runWithScene(scene);
        director.step(0);
        battle = gameMainLayer::create(MFGateConfList::getCopyConfByID(101));
        ASSERT_NE(battle, nullptr);
        NBFivethLayer::getInstance()->addChild(battle);
        frames(1);
        continues = 0; // the battle's own start resumes the fight: count only the boxes' posts
    }

    void TearDown() override {
        engine::NotificationCenter::instance().removeAllObservers(this);
        GameSession::current().unwire();
        director.purge();
        HostBridge::setInstance(nullptr);
        engine::AudioEngine::setInstance(nullptr);
        engine::Random::instance().unfixSeed();
        engine::Clock::instance().useReal();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Clock::instance().advance(kFrame);
            director.step(kFrame);
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    void touch(engine::TouchPhase phase, engine::Vec2 at, int finger = 0) {
        director.touchDispatcher().dispatch(finger, phase, at);
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // A tap on the button's centre, then one frame.
    void press(const engine::Node* button) {
        ASSERT_NE(button, nullptr);
        const engine::Vec2 at = centreOf(button);
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
        frames(1);
    }

    // Back on the map: one fresh main screen, the map layers shown, no battle and no box left.
    void expectBackOnTheMap() const {
        EXPECT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 0u);
        EXPECT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 0u);
        ASSERT_EQ(NBFirstLayer::getInstance()->getChildrenCount(), 1u);
        EXPECT_EQ(NBFirstLayer::getInstance()->getChildren()[0]->getTag(), kMainScreenTag);
        for (engine::Node* layer : {static_cast<engine::Node*>(NBFirstLayer::getInstance()),
                                    static_cast<engine::Node*>(NBSecondLayer::getInstance()),
                                    static_cast<engine::Node*>(NBThirdLayer::getInstance()),
                                    static_cast<engine::Node*>(NBFourthLayer::getInstance())})
            EXPECT_TRUE(layer->isVisible());
        EXPECT_EQ(audio->count("playBackgroundMusic music/music_index.mp3 loop"), 1u);
    }
};

} // namespace overlaytest
