#pragma once
// Heroes (and bosses) by ID. Built on first use, read-only after. Main thread only.
#include "ConfStore.h"
#include "MFHeroConf.h"

class MFHeroConfList : public engine::Ref {
  public:
    static constexpr const char* kFile = "conf/hero.txt";

    static MFHeroConfList* getInstance();
    // Reads the hero file, texts in the language of `lanType` (the run's language by default).
    void initCopyInfo(int lanType);
    void initCopyInfo();
    const MFHeroConf* getHeroConfByID(int id) const { return m_heroes.find(id); }
    const std::map<int, engine::RefPtr<MFHeroConf>>& all() const { return m_heroes.all(); }

  private:
    ConfById<MFHeroConf> m_heroes;
};
