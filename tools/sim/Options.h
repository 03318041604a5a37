#pragma once
// The simulator's command line.
#include "GatePlay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Options {
    std::string res;
    std::vector<int> gates; // --gates: single gates, in order
    std::string campaign;   // --campaign PROFILE: play every gate in order from a fresh save
    PlaySettings play;
    int plays = 0;
    uint64_t seed = 0;
    std::string out; // --out DIR: gates.csv, plays.jsonl, report.md and the plots
    int hero = 1000;
    int quality = 0;               // 0: the hero record's own
    std::vector<int> levels;       // --level L or --levels LIST: one sweep per level
    int jobs = 0;                  // 0: every core
    bool json = false;             // the per-gate figures as one JSON document on stdout
    bool quiet = false;            // no progress line
    std::vector<std::string> diff; // --diff A B: two conf/ trees
    int replayGate = 0;            // --replay GATE:SEED writes the play as an input script
    uint64_t replaySeed = 0;
    std::string trace; // with --replay: the play's board events as the game's --trace writes them
    std::string save;  // with --replay: a new saved store holding the hero, for the game's --save
};

// Null with `error` set when the line cannot be used.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
// "101-110,40001,40005-40007"; null for a bad list.
std::optional<std::vector<int>> parseList(const std::string& text);
extern const char* const kUsage;

} // namespace sim
