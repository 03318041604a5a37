/*
 * Loads the star awards by turning each record readTable delivers into an MFAwardConf and
 * appending it, with no check for repeated IDs here.
 */
#include "MFAwardConfList.h"

#include "JsonRead.h"

MFAwardConfList* MFAwardConfList::getInstance() {
    return tableInstance<MFAwardConfList, &MFAwardConfList::initAwardInfo>();
}

void MFAwardConfList::initAwardInfo() {
    JsonRead::readTable(kFile, "awards", [this](const JsonRead::ConfRecord& record) {
        auto conf = MFAwardConf::fromRecord(record);
        m_awards.append(std::move(conf));
    });
}
