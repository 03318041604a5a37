/*
 * Reads the hero table and files each record, boss or hero, under its ID.
 */
#include "MFHeroConfList.h"

#include "JsonRead.h"

#include "data/LanguageText.h"

MFHeroConfList* MFHeroConfList::getInstance() {
    return tableInstance<MFHeroConfList, &MFHeroConfList::initCopyInfo>();
}

void MFHeroConfList::initCopyInfo() {
    // The language is looked up once per load, so the records of one load share it.
    initCopyInfo(localText::getLanType());
}

void MFHeroConfList::initCopyInfo(int lanType) {
    JsonRead::readTable(kFile, "heros", [this, lanType](const JsonRead::ConfRecord& record) {
        auto conf = MFHeroConf::fromRecord(record, lanType);
        int id = conf->m_ID;
        m_heroes.put(id, std::move(conf));
    });
}
