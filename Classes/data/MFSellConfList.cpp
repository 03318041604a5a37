/*
 * Reads the shop table and files each offer under its ID, taking the ID before ownership of the
 * record moves into the map.
 */
#include "MFSellConfList.h"

#include "JsonRead.h"

MFSellConfList* MFSellConfList::getInstance() {
    return tableInstance<MFSellConfList, &MFSellConfList::initSellInfo>();
}

void MFSellConfList::initSellInfo() {
    JsonRead::readTable(kFile, "sells", [this](const JsonRead::ConfRecord& record) {
        auto conf = MFSellConf::fromRecord(record);
        int id = conf->m_ID;
        m_offers.put(id, std::move(conf));
    });
}
