/*
 * Builds one mission from its table element. Without a "COPIES" array the gate list stays empty,
 * so entry 0 may not exist.
 */
#include "MFMissionConf.h"

#include "ConfStore.h"
#include "JsonRead.h"

engine::RefPtr<MFMissionConf> MFMissionConf::fromRecord(const JsonRead::ConfRecord& record, int lanType) {
    auto mission = newConf<MFMissionConf>();
    mission->m_ID = record.getInt("ID");
    mission->m_name = record.getLocalised("NAME", "ENNAME", lanType);
    if (auto copies = record.getIntArray("COPIES")) mission->m_copies = std::move(*copies);
    return mission;
}
