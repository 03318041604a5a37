#pragma once
// One shop offer of "conf/sell.txt": pack k holds m_num[k] for m_sellValueNum[k].
#include "engine/base/Ref.h"

#include <algorithm>
#include <vector>

namespace JsonRead {
class ConfRecord;
}

class MFSellConf : public engine::Ref {
  public:
    static constexpr int kBaileyOffer = 7001;
    static constexpr int kPowerOffer = 7002;

    static engine::RefPtr<MFSellConf> fromRecord(const JsonRead::ConfRecord& record);

    // Packs that have both an amount and a price; a longer array's extra entries are not offered.
    std::size_t packCount() const { return std::min(m_num.size(), m_sellValueNum.size()); }

    int m_ID = 0;
    std::vector<int> m_num;
    int m_sellType = 0;
    std::vector<int> m_sellValueNum;
};
