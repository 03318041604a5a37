/*
 * Reads the item table in the run's language and files each record under its ID.
 */
#include "MFDaojuConfList.h"

#include "JsonRead.h"

#include "data/LanguageText.h"

MFDaojuConfList* MFDaojuConfList::getInstance() {
    return tableInstance<MFDaojuConfList, &MFDaojuConfList::initDaojuInfo>();
}

void MFDaojuConfList::initDaojuInfo() {
    initDaojuInfo(localText::getLanType());
}

void MFDaojuConfList::initDaojuInfo(int lanType) {
    JsonRead::readTable(kFile, "daojus", [this, lanType](const JsonRead::ConfRecord& record) {
        auto conf = MFDaojuConf::fromRecord(record, lanType);
        // The ID is copied out first because conf may be moved from before another argument of the
        // same call is evaluated.
        int id = conf->m_ID;
        m_items.put(id, std::move(conf));
    });
}
