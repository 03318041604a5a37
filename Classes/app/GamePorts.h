#pragma once
// The game's one wiring of its ports: every box a battle, a screen or a panel opens of another
// part is built here, at the top, so those parts never include each other. Main thread only.
#include "battle/BattlePorts.h"
#include "core/ScreenPorts.h"

class GamePorts final : public BattlePorts, public ScreenPorts {
  public:
    void openPause() override;
    void openShop(ShopKind kind) override;
    void showRampageBanner() override;
    void showSkillBanner(int heroId) override;
    void showResult(const battle::GateResult& result) override;
    void openGuide(const MFGateConf* gate, GuideKind kind) override;

    engine::Node* settingsBox() override;
    engine::Node* shop(ShopKind kind) override;
    engine::Node* heroInfo() override;
    engine::Node* recruit() override;
    engine::Node* adventureSea() override;
    engine::Node* gateGoals(const MFGateConf* gate) override;
    engine::Node* battle(const MFGateConf* gate) override;
    engine::Node* rewardReveal(int type, int num, int awardId) override;
    engine::Node* mainScreen(bool turnToNewest) override;
    engine::Node* panelGuide(GuideKind kind) override;
    void toast(std::string_view text, int kind) override;
};
