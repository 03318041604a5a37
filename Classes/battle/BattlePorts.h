#pragma once
// The boxes and banners a battle opens over itself: pause, item store, rampage banner, result
// and guide. The game's one wiring implements them; tests implement them with doubles.
// Main thread only.
#include "core/ScreenPorts.h"

class MFGateConf;

namespace battle {
struct GateResult;
}

class BattlePorts {
  public:
    virtual ~BattlePorts() = default;

    // The pause box over the battle; the boss waits until it posts "GAME_CONTINUE".
    virtual void openPause() = 0;
    // The shop of `kind` over the battle; closing it posts "GAME_CONTINUE".
    virtual void openShop(ShopKind kind) = 0;
    // The rampage banner, over the board for its 2.5 s.
    virtual void showRampageBanner() = 0;
    // The banner of hero `heroId`'s skill, over the battle.
    virtual void showSkillBanner(int heroId) = 0;
    // The result box of a decided gate.
    virtual void showResult(const battle::GateResult& result) = 0;
    // The goals guide over a starting battle (gate given) or the tips after a loss (none).
    // Closing it posts "GAME_CONTINUE" and "ADD_INSERT_RUN".
    virtual void openGuide(const MFGateConf* gate, GuideKind kind) = 0;
};

// The ports the running game was wired with; when none are (a bare test), each call is logged
// and what the battle waits for is posted at once, so it never waits for a box that is not
// coming.
BattlePorts& battlePorts();
