#pragma once
// The simulator's players. Each looks at the board as the player sees it and picks one move;
// the better ones try a move on a copy of the board (chance and clock put back after) and
// weigh what it removes against the gate's goals, ice, chests and the insect.
#include "battle/model/BoardModel.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A move as the player makes it: tap `from`, then `to` (-1: a single tap sets off a bomb or
// skill tile).
struct Move {
    int from = -1;
    int to = -1;
};

// What the bot is asked for on the board, as the goal counters and the insect show it.
struct Wants {
    std::vector<int> goalKinds;  // tile kinds (0..5, 6 the chest) still wanted
    std::vector<int> goalCounts; // how many of each are still wanted
    int insectCell = -1;         // -1: no insect alive
};

// What trying a move on a copy of the board removed.
struct Outcome {
    int tiles = 0;
    int perKind[7] = {};
    int ice = 0;
    int chests = 0;
    int insectHits = 0;
};

class Bot {
  public:
    virtual ~Bot() = default;
    // The move to make now, or nothing when the board offers none.
    virtual std::optional<Move> choose(battle::BoardModel& board, const Wants& wants) = 0;
};

// "first-hint", "greedy", "goal-aware", "lookahead"; null for an unknown name.
std::unique_ptr<Bot> makeBot(std::string_view name);
const std::vector<std::string>& botNames();

// Every move the board would take now: swaps of true neighbours that make a line, and taps
// on bombs and skill tiles.
std::vector<Move> movesOf(battle::BoardModel& board);
// Plays `move` on a copy of `board` until it rests; `board`, chance and the clock stay as they were.
Outcome tryMove(const battle::BoardModel& board, Move move, int insectCell);
// Makes the move on the board; true when the board took it.
bool makeMove(battle::BoardModel& board, Move move);

} // namespace sim
