#pragma once
// What a run writes: gates.csv (one row per gate and level), plays.jsonl (one line per play),
// report.md (per mission and sea decade, with walls, dips, traps and dead-easy stretches
// flagged), and the feasibility figures of each gate.
#include "Stats.h"

#include <string>
#include <vector>

class MFGateConf;

namespace sim {

// Whether the boss can last until the goals are met: the tiles the hero may remove before the
// boss falls (its life over the hero's attack) against the tiles the goals, ice and chests ask
// for on this board. Below 1 the boss falls first on average, and more levels only make it worse.
struct Feasibility {
    double tilesBeforeBossFalls = 0;
    double tilesForGoals = 0;
    double ratio() const { return tilesForGoals > 0 ? tilesBeforeBossFalls / tilesForGoals : 99; }
    bool levelsCannotHelp() const { return ratio() < 1; }
};
Feasibility feasibilityOf(const MFGateConf& gate, int heroAttack);

struct GateRow {
    GateFigures figures;
    Feasibility feasibility;
    const MFGateConf* gate = nullptr;
};

// One campaign stop: the player's state when he reached the gate, and how it went.
struct CampaignRow {
    int gate = 0;
    int hero = 0;
    int quality = 0;
    int level = 0;
    int bailey = 0;
    int diamonds = 0;
    int attempts = 0; // plays until the first win (or until he gave up)
    int replays = 0;  // won mission gates played again for coin while stuck here
    bool cleared = false;
    int stars = 0;
    int upgrades = 0;     // levels bought before this gate
    int recruits = 0;     // heroes hired before this gate
    int draws = 0;        // lottery draws before this gate
    int baileyEarned = 0; // the gate's reward on the win (star awards not counted)
    int diamondsEarned = 0;
    double waited = 0;        // seconds he waited for power at this gate
    int power = 0;            // power left after it
    int potions = 0;          // life potions held after it
    double playedSeconds = 0; // his time so far, fights and waits
};

struct Flag {
    int gate = 0;
    std::string what;
};
// Walls (40 points below both neighbours), dips (15 below their mean), low gates (under 35 %
// on a mission, 25 % at sea), traps (a higher level winning 5 points less than a lower one)
// and dead-easy stretches (three gates in a row at 95 % or more, beyond the first mission).
std::vector<Flag> flagsOf(const std::vector<GateRow>& rows);

void writeGatesCsv(const std::string& path, const std::vector<GateRow>& rows);
void writePlaysJsonl(const std::string& path, const std::vector<PlayResult>& plays,
                     const std::vector<int>& levels);
void writeCampaignCsv(const std::string& path, const std::vector<CampaignRow>& rows);
void writeReport(const std::string& path, const std::string& title, const std::vector<GateRow>& rows,
                 const std::vector<CampaignRow>& campaign);

} // namespace sim
