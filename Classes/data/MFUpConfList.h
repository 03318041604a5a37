#pragma once
// Upgrade-cost bands in file order. Built on first use, read-only after. Main thread only.
#include "ConfStore.h"
#include "MFUpConf.h"

class MFUpConfList : public engine::Ref {
  public:
    static constexpr const char* kFile = "conf/upcoast.txt";

    static MFUpConfList* getInstance();
    void initUpInfo();
    const std::vector<engine::RefPtr<MFUpConf>>& all() const { return m_bands.all(); }
    // The first band in file order covering the target level, or null.
    const MFUpConf* findBand(int level) const;

  private:
    ConfInOrder<MFUpConf> m_bands;
};
