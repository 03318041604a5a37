#pragma once
// A player without any node: it plays one gate through the board model and the battle session
// alone (goals, insect, fight and the end of the gate as the game judges them), making the
// hinted move whenever the board takes one, on the virtual clock with a fixed seed.
// Used by the balancing simulator and the bot tests. Main thread only.
#include "battle/fight/FightModel.h"
#include "battle/model/BattleSession.h"
#include "battle/model/BoardTypes.h"

#include <cstdint>

namespace battle {

struct AutoPlayResult {
    bool over = false;    // a life reached 0 before the time limit
    bool heroWon = false; // the boss fell
    bool decided = false; // the session judged the gate
    bool won = false;     // ... and the gate is won
    LossReason lossReason = LossReason::None;
    int goalsLeft = 0;
    bool insectLeft = false;
    int moves = 0;      // swaps made
    int strikes = 0;    // HeroStrike reports of the board
    int endings = 0;    // FightEnded events
    double seconds = 0; // fight time at the end
    int heroLife = 0;
    int heroMaxLife = 0;
    int iceLeft = 0;
    uint64_t boardHash = 0;
    uint64_t fightHash = 0;
};

class AutoPlayer {
  public:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr double kTimeLimit = 900; // seconds of fight time before it gives up

    AutoPlayer(const BoardLayout& layout, const BattleRules& rules, const FightSetup& setup)
        : m_layout(layout), m_rules(rules), m_setup(setup) {}

    // Plays the gate once with `seed` and restores the real clock and unfixed chance after.
    AutoPlayResult play(uint64_t seed) const;

  private:
    BoardLayout m_layout;
    BattleRules m_rules;
    FightSetup m_setup;
};

} // namespace battle
