#pragma once
// The board half of a gate record: cell values, ice, kind count and chest goal as the
// board model takes them, and the goals and insect as the battle session takes them.
// Main thread only.
#include "battle/model/BattleSession.h"
#include "battle/model/BoardTypes.h"

class MFGateConf;

namespace battle {

// The record's arrays keep their order (top row first); the model flips and mends them.
BoardLayout boardLayoutOf(const MFGateConf& gate);
// Goal kinds and numbers pair up in order; unpaired entries are left out (logged).
BattleRules battleRulesOf(const MFGateConf& gate);

} // namespace battle
