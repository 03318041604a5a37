/*
 * Turns a list of gate IDs into owned gate records in the same order, each starting closed.
 */
#include "state/MFMissionInfo.h"

MFMissionInfo::MFMissionInfo(int missionId, const std::vector<int>& gateIds) : m_missionId(missionId) {
    m_gates.reserve(gateIds.size());
    for (int gateId : gateIds) {
        auto* gate = new MFGateInfo(gateId);
        m_gates.emplace_back(gate);
        gate->release(); // the array holds the only reference
    }
}
