#pragma once
// Missions by ID. Built on first use, read-only after. Main thread only.
#include "ConfStore.h"
#include "MFMissionConf.h"

class MFMissionConfList : public engine::Ref {
  public:
    static constexpr const char* kFile = "conf/mission.txt";

    static MFMissionConfList* getInstance();
    // Reads the mission file, names in the language of `lanType` (the run's language by default).
    void initMissionInfo(int lanType);
    void initMissionInfo();
    const MFMissionConf* getMissionConfByID(int id) const { return m_missions.find(id); }
    const std::map<int, engine::RefPtr<MFMissionConf>>& all() const { return m_missions.all(); }

  private:
    ConfById<MFMissionConf> m_missions;
};
