#pragma once
// One play of one gate by a bot at a person's pace: the board and fight models on the virtual
// clock, a move only every `pace` seconds of fight time, and the clock jumping over frames in
// which the board rests and no blow or boss tick is due. Main thread only.
#include "Bots.h"

#include "battle/fight/FightModel.h"
#include "battle/model/BattleSession.h"
#include "battle/model/TraceWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class MFGateConf;

namespace sim {

// Items the bot may use from the saved counts.
enum class ItemPolicy { None, Potion };

struct PlaySettings {
    std::string bot = "goal-aware";
    double pace = 1.5; // seconds between the bot's moves
    ItemPolicy items = ItemPolicy::None;
    bool jumps = true;         // skip frames in which nothing can happen
    double timeLimit = 600;    // fight seconds after which a play counts as given up
    int potions = 0;           // life potions the player holds for the play
    bool goalsOnly = false;    // an unhurt boss that never falls: the play ends once the goals are met
    bool unhurtHero = false;   // the hero never falls: his life lost shows what the boss deals in a fight
    battle::TraceWriter trace; // every board event with its frame, as the game's --trace
    long openingFrames = 0;    // frames the dealt board rests before the fight starts (the guide)
    long restFrames = 0;       // frames the board must have rested before the bot moves
};

// A tap the bot made, on the frame it made it.
struct Tap {
    long frame = 0;
    int cell = -1;
};

struct PlayResult {
    int gate = 0;
    uint64_t seed = 0;
    bool won = false;
    battle::LossReason reason = battle::LossReason::None;
    bool timeUp = false;   // given up undecided after the time limit
    int goalKindLeft = -1; // with goals left: the first kind still wanted
    int moves = 0;
    double seconds = 0;
    long frames = 0; // frames played, the opening's among them
    int heroLife = 0;
    int heroMaxLife = 0;
    int bossLife = 0;
    int stars = 0;
    int goalsLeft = 0;
    int iceLeft = 0;
    int potions = 0;
    // When every goal, the ice and the insect were done: fight seconds and the boss's loss in
    // hero attacks by then (-1: never). The boss must last at least that long.
    double goalSeconds = -1;
    double goalAttacks = -1;
    std::vector<Tap> taps;
};

// Why a play was lost: one of kLossReasons; "" for a win.
std::string reasonName(const PlayResult& play);
inline constexpr std::array<const char*, 5> kLossReasons{"heroFell", "goalsLeft", "iceLeft", "insectAlive",
                                                         "timeUp"};

// Plays `gate` once with `fighters`; chance and clock are put back after. Touches no saved state.
PlayResult playGate(const MFGateConf& gate, const battle::FightSetup& fighters, const PlaySettings& settings,
                    uint64_t seed);

} // namespace sim
