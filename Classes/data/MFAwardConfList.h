#pragma once
// Star awards in file order. Built on first use, read-only after. Main thread only.
#include "ConfStore.h"
#include "MFAwardConf.h"

class MFAwardConfList : public engine::Ref {
  public:
    static constexpr const char* kFile = "conf/award.txt";

    static MFAwardConfList* getInstance();
    void initAwardInfo();
    const std::vector<engine::RefPtr<MFAwardConf>>& all() const { return m_awards.all(); }

  private:
    ConfInOrder<MFAwardConf> m_awards;
};
