#pragma once
// One mission of the progress model and its gates, as last read from the saved state.
#include "engine/base/Ref.h"

#include <vector>

class MFGateInfo : public engine::Ref {
  public:
    explicit MFGateInfo(int gateId) : m_gateId(gateId) {}
    int getGateId() const { return m_gateId; }
    int getStar() const { return m_star; }
    bool isOpen() const { return m_isOpen; }
    void setSeenOpen(int stars) {
        m_star = stars;
        m_isOpen = true;
    }

  private:
    int m_gateId;
    int m_star = 0;
    bool m_isOpen = false;
};

class MFMissionInfo : public engine::Ref {
  public:
    // Closed, with one closed gate of 0 stars per ID, in play order.
    MFMissionInfo(int missionId, const std::vector<int>& gateIds);
    int getMissionId() const { return m_missionId; }
    bool isOpen() const { return m_isOpen; }
    void setSeenOpen() { m_isOpen = true; }
    const std::vector<engine::RefPtr<MFGateInfo>>& getGates() const { return m_gates; }

  private:
    int m_missionId;
    bool m_isOpen = false;
    std::vector<engine::RefPtr<MFGateInfo>> m_gates;
};
