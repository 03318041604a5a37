#pragma once
// Figures over many plays of one gate: the win rate with its 95 % interval, and the means and
// splits the report prints.
#include "GatePlay.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace sim {

struct Interval {
    double low = 0;
    double high = 0;
};
// The binomial score interval at 95 % for `wins` out of `plays` (0..1 each way; 0..1 for no plays).
Interval scoreInterval(int wins, int plays);

struct GateFigures {
    int gate = 0;
    int level = 0;
    int plays = 0;
    int wins = 0;
    double moves = 0;                  // mean over plays
    double seconds = 0;                // mean over plays
    double life = 0;                   // mean remaining life in % over wins
    double goalSeconds = -1;           // mean over the plays that met every goal; -1 when none did
    double goalAttacks = -1;           // 90th percentile of the boss's loss in hero attacks by then
    std::array<int, 3> stars{};        // wins with 1, 2, 3 stars
    std::map<std::string, int> losses; // reason -> plays
    double winRate() const { return plays ? static_cast<double>(wins) / plays : 0; }
    Interval interval() const { return scoreInterval(wins, plays); }
};

GateFigures summarise(int gate, int level, const std::vector<PlayResult>& plays);

} // namespace sim
