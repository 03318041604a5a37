#pragma once
// Which missions and gates are open and how many stars each gate holds: a picture of the
// saved state built from the mission table, refreshed after every progress write.
// Main thread only.
#include "state/MFMissionInfo.h"

#include <map>

class MFMissionData : public engine::Ref {
  public:
    // Built from the mission table on the first call, then kept for the whole run.
    static MFMissionData* getInstance();

    // One closed entry per mission record.
    void initData();
    // Reads the open flags and stars of every mission in the table from the saved state.
    void updateMissionData();
    // Null (with a log line) for a mission the table lacks.
    MFMissionInfo* getMissionInfoByConfID(int missionId) const;
    // Every mission, by ascending ID.
    std::vector<MFMissionInfo*> getAllMission() const;
    // The highest open mission found by the last refresh.
    int getCurrentMission() const { return m_currentMission; }

  private:
    int m_currentMission = 1;
    std::map<int, engine::RefPtr<MFMissionInfo>> m_missions;
};
