#pragma once
// Lottery prizes in file order. Built on first use, read-only after. Main thread only.
#include "ConfStore.h"
#include "MFChoujianConf.h"

class MFChoujianConfList : public engine::Ref {
  public:
    static constexpr const char* kFile = "conf/choujian.txt";

    static MFChoujianConfList* getInstance();
    void initChoujianInfo();
    const std::vector<engine::RefPtr<MFChoujianConf>>& all() const { return m_prizes.all(); }

  private:
    ConfInOrder<MFChoujianConf> m_prizes;
};
