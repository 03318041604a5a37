#pragma once
// One upgrade-cost band of "conf/upcoast.txt": the price of each level step whose target level
// lies in [m_lvMin, m_lvMax].
#include "engine/base/Ref.h"

namespace JsonRead {
class ConfRecord;
}

class MFUpConf : public engine::Ref {
  public:
    static engine::RefPtr<MFUpConf> fromRecord(const JsonRead::ConfRecord& record);

    bool covers(int level) const { return level >= m_lvMin && level <= m_lvMax; }

    int m_lvMin = 0;
    int m_lvMax = 0;
    int m_coastType = 0; // 1 diamonds, 2 bailey
    int m_coastNum = 0;
};
