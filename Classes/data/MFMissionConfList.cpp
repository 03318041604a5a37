/*
 * Reads the mission table, with names in one language, and files each record under its ID.
 */
#include "MFMissionConfList.h"

#include "JsonRead.h"

#include "data/LanguageText.h"

MFMissionConfList* MFMissionConfList::getInstance() {
    return tableInstance<MFMissionConfList, &MFMissionConfList::initMissionInfo>();
}

void MFMissionConfList::initMissionInfo() {
    initMissionInfo(localText::getLanType());
}

void MFMissionConfList::initMissionInfo(int lanType) {
    JsonRead::readTable(kFile, "missions", [this, lanType](const JsonRead::ConfRecord& record) {
        auto conf = MFMissionConf::fromRecord(record, lanType);
        // Read before the move below, after which conf may no longer be used to reach the ID.
        int id = conf->m_ID;
        m_missions.put(id, std::move(conf));
    });
}
