#pragma once
// Items by ID. Built on first use, read-only after. Main thread only.
#include "ConfStore.h"
#include "MFDaojuConf.h"

class MFDaojuConfList : public engine::Ref {
  public:
    static constexpr const char* kFile = "conf/daoju.txt";

    static MFDaojuConfList* getInstance();
    void initDaojuInfo(int lanType);
    void initDaojuInfo();
    const MFDaojuConf* getDaojuConfByID(int id) const { return m_items.find(id); }
    const std::map<int, engine::RefPtr<MFDaojuConf>>& all() const { return m_items.all(); }

  private:
    ConfById<MFDaojuConf> m_items;
};
