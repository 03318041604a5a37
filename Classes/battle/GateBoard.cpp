#include "battle/GateBoard.h"

#include "data/MFGateConf.h"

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

} // namespace battle
