#pragma once
// One gate of "conf/gate.txt" (mission gates) or "conf/MaoxianGate.txt" (adventure-sea gates).
#include "engine/base/Ref.h"

#include <array>
#include <vector>

namespace JsonRead {
class ConfRecord;
}

class MFGateConf : public engine::Ref {
  public:
    static constexpr int kCells = 49; // the 7 x 7 board, row by row from the top left
    static constexpr int kChestKind = 6;
    static constexpr int kMissionGate = 1;
    static constexpr int kAdventureGate = 2;

    MFGateConf() { m_fillV.fill(1); }
    // Builds a record from one element of a gate file; unknown members are ignored.
    static engine::RefPtr<MFGateConf> fromRecord(const JsonRead::ConfRecord& record);

    int m_ID = 0;
    int m_change = 6;
    int m_bossId = 0;
    int m_belongMissionId = 0;
    int m_bossAttack = 0;
    int m_bossDefense = 0;
    int m_bossLife = 0;
    int m_addBeili = 0;
    int m_addZhuanshi = 0;
    bool m_hasIce = false;
    bool m_hasChestGoal = false;
    bool m_hasTileGoal = false;
    int m_gateType = kMissionGate;
    int m_insertId = 0;
    int m_insertLife = 1;
    float m_insertSpeed = 1.0f;
    int m_awardDaojuId = 0;
    int m_awardDaojuNum = 0;
    std::array<int, kCells> m_fillV;
    std::array<int, kCells> m_fillB{};
    std::vector<int> m_getIndex;
    std::vector<int> m_getNum;
};
