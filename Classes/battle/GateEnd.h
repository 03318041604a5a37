#pragma once
// The end of a gate: win or loss from the fight and the gate's goals, stars by the hero's
// remaining life, and on a win every saved change (power, stars, bailey, diamonds, the item
// award, the next gate or mission, the adventure reward mark) in one store batch; the
// notifications follow once it is committed. Plain rules over the saved state; no node.
// Main thread only.
#include "battle/model/BattleSession.h"

class MFGateConf;

namespace battle {

// What the result box shows; the rewards in it are already saved.
struct GateResult {
    static constexpr int kWon = 1;
    static constexpr int kLost = 2;

    const MFGateConf* gate = nullptr;
    int kind = kLost;
    int stars = 0;
    int addStar = 0; // the star count shown beside the star icon
    int bailey = 0;
    int diamonds = 0;
    int itemId = 0;
    int itemNum = 0;
    bool newMissionOpened = false;
    bool newAdventureGateOpened = false;
    // False when the store rolled the win back: nothing of it was kept, so nothing is shown as gained.
    bool saved = true;

    bool won() const { return kind == kWon; }
};

// 1 star below 31 % of the maximum life, 3 from 70 %, else 2; a maximum of 0 or less gives 1.
int starsForLife(int life, int maxLife);

// Decides the gate and saves a win in one transaction; a loss saves nothing.
GateResult finishGate(const MFGateConf& gate, const GateEndInput& input);
// After a saved win: "GATE_GATE_DATA_NEW" or "GATE_GATE_MAOXIAN_DATA_NEW" when it opened one,
// then "GATE_DATA_CHANGE" once. After a loss or a win the store rolled back: nothing.
void announceGateEnd(const GateResult& result);

} // namespace battle
