/*
 * Turns one element of the award table into a record; getInt reads absent members as 0, so a
 * sparse element still yields an award.
 */
#include "MFAwardConf.h"

#include "ConfStore.h"
#include "JsonRead.h"

engine::RefPtr<MFAwardConf> MFAwardConf::fromRecord(const JsonRead::ConfRecord& record) {
    auto award = newConf<MFAwardConf>();
    award->m_ID = record.getInt("ID");
    award->m_requilyStar = record.getInt("get_num");
    award->m_awardType = record.getInt("award_type");
    award->m_awardNum = record.getInt("award_num");
    return award;
}
