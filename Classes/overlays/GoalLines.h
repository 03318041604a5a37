#pragma once
// The goal pictures that the goals box and the guide list for a gate. Main thread only.
#include <vector>

class MFGateConf;

struct GoalLine {
    const char* picture; // short name, before the "_en" choice
    float y;
};

// Top to bottom from `top`: the two fixed goals, then the ice, chests, treasures and insect
// where the gate has them, 48 apart; missing ones close up. A null gate gives the fixed two.
std::vector<GoalLine> goalLines(const MFGateConf* gate, float top);
