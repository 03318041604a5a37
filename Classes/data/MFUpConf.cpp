/*
 * Turns one element of the cost table into a band; absent limits read 0, so such a band covers
 * only level 0.
 */
#include "MFUpConf.h"

#include "ConfStore.h"
#include "JsonRead.h"

engine::RefPtr<MFUpConf> MFUpConf::fromRecord(const JsonRead::ConfRecord& record) {
    auto band = newConf<MFUpConf>();
    band->m_lvMin = record.getInt("up_lvMin");
    band->m_lvMax = record.getInt("up_lvMax");
    band->m_coastType = record.getInt("coast_type");
    band->m_coastNum = record.getInt("coast_num");
    return band;
}
