/*
 * Copies a gate record into the plain structures that the board model and the battle session start
 * from, so neither has to know the record itself.
 */
#include "battle/GateBoard.h"

#include "data/MFGateConf.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace battle {

BoardLayout boardLayoutOf(const MFGateConf& gate) {
    BoardLayout layout;
    layout.gateId = gate.m_ID;
    layout.change = gate.m_change;
    layout.hasChest = gate.m_hasChestGoal;
    layout.fillV = gate.m_fillV;
    layout.fillB = gate.m_fillB;
    return layout;
}

BattleRules battleRulesOf(const MFGateConf& gate) {
    BattleRules rules;
    rules.gateId = gate.m_ID;
    const std::vector<int>& kinds = gate.m_getIndex;
    const std::vector<int>& numbers = gate.m_getNum;
    // Three kinds with two numbers give two goals; the third kind is dropped with a warning, which
    // keeps the loop inside both arrays.
    const size_t paired = std::min(kinds.size(), numbers.size());
    if (kinds.size() != numbers.size())
        ENGINE_LOGW("gate %d: %zu goal kinds but %zu goal numbers; only %zu goals", gate.m_ID, kinds.size(),
                    numbers.size(), paired);
    for (size_t i = 0; i < paired; ++i)
        rules.goals.push_back({kinds[i], numbers[i]});
    rules.insect = {gate.m_insertId, gate.m_insertLife, gate.m_insertSpeed};
    return rules;
}

} // namespace battle
