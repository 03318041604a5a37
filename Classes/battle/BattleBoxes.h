#pragma once
// The boxes and banners a battle opens over itself: pause, item shop, rampage banner, result
// and guide. The code that builds each box installs its opener here; until one is installed
// the battle logs the call. Main thread only.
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
    static void guide(const MFGateConf* gate, int kind);
    // A battle opened while no guide can open: posts what the guide's close would
    // ("GAME_CONTINUE", "ADD_INSERT_RUN"), so the boss strikes and the insect crawls.
    static void startWithoutGuide();
};
