/*
 * Loads the upgrade-cost bands in file order and finds the one for a level by linear search.
 */
#include "MFUpConfList.h"

#include "JsonRead.h"

MFUpConfList* MFUpConfList::getInstance() {
    return tableInstance<MFUpConfList, &MFUpConfList::initUpInfo>();
}

void MFUpConfList::initUpInfo() {
    JsonRead::readTable(kFile, "upCoasts", [this](const JsonRead::ConfRecord& record) {
        auto conf = MFUpConf::fromRecord(record);
        m_bands.append(std::move(conf));
    });
}

const MFUpConf* MFUpConfList::findBand(int level) const {
    // Both limits are inclusive and the first match wins: with bands 1..10 and 10..20, level 10
    // takes the first.
    for (const auto& band : m_bands.all())
        if (band->covers(level)) return band.get();
    return nullptr;
}
