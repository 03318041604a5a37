/*
 * Loads the prizes of both pools into a single list, in file order; a reader separates the pools
 * by each prize's m_awardType.
 */
#include "MFChoujianConfList.h"

#include "JsonRead.h"

MFChoujianConfList* MFChoujianConfList::getInstance() {
    return tableInstance<MFChoujianConfList, &MFChoujianConfList::initChoujianInfo>();
}

void MFChoujianConfList::initChoujianInfo() {
    JsonRead::readTable(kFile, "choujian", [this](const JsonRead::ConfRecord& record) {
        auto conf = MFChoujianConf::fromRecord(record);
        m_prizes.append(std::move(conf));
    });
}
