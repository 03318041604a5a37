#pragma once
// One star award of "conf/award.txt": a reward claimable once the mission stars reach a total.
#include "engine/base/Ref.h"

namespace JsonRead {
class ConfRecord;
}

class MFAwardConf : public engine::Ref {
  public:
    static engine::RefPtr<MFAwardConf> fromRecord(const JsonRead::ConfRecord& record);

    int m_ID = 0;          // also the number of the saved claim flag
    int m_requilyStar = 0; // "get_num"
    int m_awardType = 0;   // reward code
    int m_awardNum = 0;
};
