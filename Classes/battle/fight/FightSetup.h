#pragma once
// The two fighters of a gate from the saved fighting hero (its level) and the gate record.
// Main thread only.
#include "battle/fight/FightModel.h"

class MFGateConf;

namespace battle {

// The hero: the saved fighting hero at its saved level (held within 1 and its quality's cap);
// without a record it fights with hero 1000's numbers, without any record with none. The boss:
// the gate's attack and life, the attack type of the boss's hero record (1 without one).
FightSetup fightSetupOf(const MFGateConf& gate);

} // namespace battle
