#pragma once
// The main screen as the game launches it: the real start-up (AppDelegate, every box wired),
// the mission map and top bar on the layer stack, a recording host, the built resource pack.
// Skips without a built pack.
#include "game/StackFixture.h"

#include "app/AppDelegate.h"
#include "panels/MFBuyBox.h"
#include "screens/MainLayer.h"
#include "screens/MainMessionLayer.h"
#include "screens/ScreenHooks.h"
#include "shell/MFButton.h"

#include <algorithm>
#include <memory>

class MainScreenLaunch : public StackFixture {
  protected:
    void SetUp() override {
        if (builtPack().empty()) GTEST_SKIP() << "the resource pack is not built";
        StackFixture::SetUp();
        MainMessionLayer::setCurrentMissionIndex(0);
    }
    void TearDown() override {
        if (builtPack().empty()) return;
        StackFixture::TearDown();
    }
    // Launches into the main screen and lets it come up.
    void launch() {
        engine::Director::instance().purge();
        engine::Director::instance().setFramePixels({640, 960});
        m_app = std::make_unique<AppDelegate>([] { return MainLayer::createScene(); });
        ASSERT_TRUE(m_app->applicationDidFinishLaunching());
        step(5);
    }
    MainMessionLayer* map() const {
        for (MainMessionLayer* found : all<MainMessionLayer>(NBFirstLayer::getInstance()))
            return found;
        return nullptr;
    }
    // The first button with `tag` under `root`.
    static MFButton* button(const engine::Node* root, int tag) {
        for (MFButton* b : all<MFButton>(root))
            if (b->getTag() == tag) return b;
        return nullptr;
    }
    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Each finger presses one of `points`, then all of them lift in the same frame.
    void pressTogether(const std::vector<engine::Vec2>& points) {
        for (size_t f = 0; f < points.size(); ++f)
            touch(engine::TouchPhase::Began, points[f], int(f));
        for (size_t f = 0; f < points.size(); ++f)
            touch(engine::TouchPhase::Ended, points[f], int(f));
    }

  private:
    std::unique_ptr<AppDelegate> m_app;
};
