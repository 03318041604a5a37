/*
 * Builds one gate from a table element, mixing required members, which read 0 when absent, with
 * optional ones, which keep the defaults set in the class. Board arrays are copied into fixed
 * 49-cell boards, and goal and ice flags are derived from the arrays as they are read.
 */
#include "MFGateConf.h"

#include "ConfStore.h"
#include "JsonRead.h"

#include "engine/base/Log.h"

namespace {

// Writes the cells the file gives; a board has 49 cells, so further entries are dropped.
void readCells(const JsonRead::ConfRecord& record, const char* key, const std::vector<int>& values,
               std::array<int, MFGateConf::kCells>& cells) {
    if (values.size() > cells.size())
        ENGINE_LOGW("%s: record %d, \"%s\" has %zu entries; only the first %d are board cells",
                    record.fileName().c_str(), record.index(), key, values.size(), MFGateConf::kCells);
    // A short array sets only the leading cells: 10 entries fill cells 0 to 9, and the other 39
    // keep their defaults, 1 in m_fillV and 0 in m_fillB.
    std::copy_n(values.begin(), std::min(values.size(), cells.size()), cells.begin());
}

} // namespace

engine::RefPtr<MFGateConf> MFGateConf::fromRecord(const JsonRead::ConfRecord& record) {
    auto gate = newConf<MFGateConf>();
    gate->m_ID = record.getInt("ID");
    // Absent or null keeps the default of 6 here, where getInt would store 0.
    record.readOptional("change", gate->m_change);
    gate->m_bossId = record.getInt("bossId");
    record.readOptional("belongMissionId", gate->m_belongMissionId);
    gate->m_bossAttack = record.getInt("bossAttack");
    record.readOptional("bossdefense", gate->m_bossDefense);
    gate->m_bossLife = record.getInt("bosslife");
    record.readOptional("addBeili", gate->m_addBeili);
    record.readOptional("awardDaojuId", gate->m_awardDaojuId);
    record.readOptional("awardDaojuNum", gate->m_awardDaojuNum);
    record.readOptional("addZhuanshi", gate->m_addZhuanshi);

    if (auto cells = record.getIntArray("fill_v")) readCells(record, "fill_v", *cells, gate->m_fillV);
    // Kind 6 sets the chest flag and other kinds the tile flag, so {2, 6} sets both and an empty
    // array neither.
    if (auto kinds = record.getIntArray("getIndex")) {
        for (int kind : *kinds) {
            gate->m_getIndex.push_back(kind);
            (kind == kChestKind ? gate->m_hasChestGoal : gate->m_hasTileGoal) = true;
        }
    }
    if (auto counts = record.getIntArray("getNum")) gate->m_getNum = std::move(*counts);
    // The array's presence alone marks the gate as having ice, even when it is empty or all zeros.
    if (auto ice = record.getIntArray("fill_b")) {
        readCells(record, "fill_b", *ice, gate->m_fillB);
        gate->m_hasIce = true;
    }

    record.readOptional("gateType", gate->m_gateType);
    // The end of a gate knows only these two kinds; anything else plays as a mission gate.
    if (gate->m_gateType != kMissionGate && gate->m_gateType != kAdventureGate) {
        ENGINE_LOGW("%s: gate %d has gateType %d; it plays as a mission gate", record.fileName().c_str(),
                    gate->m_ID, gate->m_gateType);
        // Replaced only after the log line, which has to print the value from the file.
        gate->m_gateType = kMissionGate;
    }
    record.readOptional("insertId", gate->m_insertId);
    record.readOptional("insertLife", gate->m_insertLife);
    record.readOptional("insertSpeed", gate->m_insertSpeed);
    return gate;
}
