#pragma once
// The boxes and banners a battle opens over itself: pause, item shop, rampage banner, result
// and guide. The code that builds each box installs its opener here; until one is installed
// the battle logs the call (and, without a guide, starts the fight at once as if its guide
// had closed). Main thread only.
#include <functional>

class MFGateConf;

namespace battle {
struct GateResult;
}

struct BattleBoxes {
    std::function<void()> openPause;                           // the pause box, over the battle
    std::function<void(int kind)> openBuy;                     // the item shop (kind 2)
    std::function<void()> showRampageBanner;                   // the rampage banner (kind 1)
    std::function<void(const battle::GateResult&)> showResult; // the result box of a gate
    // The guide over a battle (kind 0, gate given) or after a loss (kind 4, no gate).
    std::function<void(const MFGateConf* gate, int kind)> openGuide;

    static BattleBoxes& instance();

    // Each runs the installed opener, or logs what would have opened.
    static void pause();
    static void buy(int kind);
    static void rampageBanner();
    static void result(const battle::GateResult& result);
    // Without a guide opener, kind 0 posts "GAME_CONTINUE" and "ADD_INSERT_RUN" itself.
    static void guide(const MFGateConf* gate, int kind);
};
