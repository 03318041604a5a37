#pragma once
// Shop offers by ID. Built on first use, read-only after. Main thread only.
#include "ConfStore.h"
#include "MFSellConf.h"

class MFSellConfList : public engine::Ref {
  public:
    static constexpr const char* kFile = "conf/sell.txt";

    static MFSellConfList* getInstance();
    void initSellInfo();
    const MFSellConf* getSellConfByID(int id) const { return m_offers.find(id); }
    const std::map<int, engine::RefPtr<MFSellConf>>& all() const { return m_offers.all(); }

  private:
    ConfById<MFSellConf> m_offers;
};
