#pragma once
// Doubles of the game's ports: every method records what was asked and opens nothing real
// (a box comes back as an empty node). A test overrides what it needs answered otherwise.
// `Wiring` wires a pair for the test's length.
#include "battle/BattlePorts.h"
#include "battle/GateEnd.h"
#include "core/GameSession.h"
#include "core/ScreenPorts.h"

#include "engine/scene/Node.h"

#include <string>
#include <utility>
#include <vector>

class BattlePortsDouble : public BattlePorts {
  public:
    int pauses = 0;
    int banners = 0;
    std::vector<int> skillBanners; // hero ids
    std::vector<ShopKind> shops;
    std::vector<battle::GateResult> results;
    std::vector<GuideKind> guides;

    void openPause() override { ++pauses; }
    void openShop(ShopKind kind) override { shops.push_back(kind); }
    void showRampageBanner() override { ++banners; }
    void showSkillBanner(int heroId) override { skillBanners.push_back(heroId); }
    void showResult(const battle::GateResult& result) override { results.push_back(result); }
    // The guide stays up: nothing is posted until the test does.
    void openGuide(const MFGateConf*, GuideKind kind) override { guides.push_back(kind); }
};

class ScreenPortsDouble : public ScreenPorts {
  public:
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, int>> toasts; // text and kind

    engine::Node* settingsBox() override { return made("settings"); }
    engine::Node* shop(ShopKind kind) override {
        return made("shop " + std::to_string(static_cast<int>(kind)));
    }
    engine::Node* heroInfo() override { return made("hero info"); }
    engine::Node* recruit() override { return made("recruit"); }
    engine::Node* adventureSea() override { return made("adventure sea"); }
    engine::Node* gateGoals(const MFGateConf*) override { return made("goals"); }
    engine::Node* battle(const MFGateConf*) override { return made("battle"); }
    engine::Node* rewardReveal(int, int, int awardId) override {
        return made("reward " + std::to_string(awardId));
    }
    engine::Node* mainScreen(bool turnToNewest) override {
        return made(turnToNewest ? "main screen, newest" : "main screen");
    }
    engine::Node* panelGuide(GuideKind kind) override {
        return made("guide " + std::to_string(static_cast<int>(kind)));
    }
    void toast(std::string_view text, int kind) override { toasts.emplace_back(text, kind); }

  protected:
    engine::Node* made(std::string what) {
        opened.push_back(std::move(what));
        return engine::Node::create();
    }
};

// Wires `battle` and `screens` until it goes.
class Wiring {
  public:
    Wiring(BattlePorts& battle, ScreenPorts& screens) { GameSession::current().wire({battle, screens}); }
    ~Wiring() { GameSession::current().unwire(); }
    Wiring(const Wiring&) = delete;
    Wiring& operator=(const Wiring&) = delete;
};
