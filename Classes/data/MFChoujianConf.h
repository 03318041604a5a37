#pragma once
// One lottery prize of "conf/choujian.txt", drawn by weight within its pool.
#include "engine/base/Ref.h"

namespace JsonRead {
class ConfRecord;
}

class MFChoujianConf : public engine::Ref {
  public:
    static constexpr int kHeroPool = 1;
    static constexpr int kItemPool = 2;

    static engine::RefPtr<MFChoujianConf> fromRecord(const JsonRead::ConfRecord& record);

    int m_choujianId = 0;
    int m_awardType = 0;   // the pool
    int m_awardConfId = 0; // reward code
    int m_awardNum = 0;
    int m_quanzhong = 0; // weight
};
