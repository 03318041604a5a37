/*
 * Turns one element of the lottery table into a prize record. Numbers are stored as read, without
 * a range check; a missing weight becomes 0.
 */
#include "MFChoujianConf.h"

#include "ConfStore.h"
#include "JsonRead.h"

engine::RefPtr<MFChoujianConf> MFChoujianConf::fromRecord(const JsonRead::ConfRecord& record) {
    auto prize = newConf<MFChoujianConf>();
    prize->m_choujianId = record.getInt("choujian_ID");
    prize->m_awardType = record.getInt("award_type");
    prize->m_awardConfId = record.getInt("award_confId");
    prize->m_awardNum = record.getInt("award_num");
    prize->m_quanzhong = record.getInt("quanzhong");
    return prize;
}
