/*
 * Mirrors saved mission and gate progress in memory. The first getInstance call only creates
 * closed records from the mission table; updateMissionData must run before they show what is
 * saved. The setters for missions and gates in the saved state call it after each write.
 */
#include "state/MFMissionData.h"

#include "core/GameSession.h"
#include "data/MFMissionConfList.h"
#include "state/SavedState.h"

#include "engine/base/Log.h"

MFMissionData* MFMissionData::getInstance() {
    return GameSession::current().one<MFMissionData>([] {
        auto* created = new MFMissionData();
        created->initData();
        return created;
    });
}

void MFMissionData::initData() {
    m_missions.clear();
    for (const auto& [missionId, conf] : MFMissionConfList::getInstance()->all()) {
        auto* info = new MFMissionInfo(missionId, conf->m_copies);
        m_missions.emplace(missionId, info);
        // The map holds its own reference by now; without this release the record would never be
        // freed.
        info->release();
    }
}

// This only turns records on. One that reads as closed keeps what it had, so only initData brings
// records back to closed.
void MFMissionData::updateMissionData() {
    // Walks the IDs the table holds, so a gap in the numbering leaves no mission behind.
    for (const auto& [missionId, info] : m_missions) {
        if (!saved::getMissionIsOpen(missionId)) continue;
        // The map is walked in ascending order, so the last open mission wins: with 1, 2 and 4
        // open the result is 4. With none open the old value stays.
        m_currentMission = missionId;
        info->setSeenOpen();
        // Gates open one after another; the first closed one ends the open run.
        for (const auto& gate : info->getGates()) {
            if (!saved::getGateIsOpen(gate->getGateId())) break;
            gate->setSeenOpen(saved::getGateStar(gate->getGateId()));
        }
    }
}

MFMissionInfo* MFMissionData::getMissionInfoByConfID(int missionId) const {
    auto it = m_missions.find(missionId);
    if (it == m_missions.end()) {
        ENGINE_LOGW("mission %d is not in the mission table", missionId);
        return nullptr;
    }
    return it->second.get();
}

// The pointers are borrowed from the map, and initData drops the records behind them.
std::vector<MFMissionInfo*> MFMissionData::getAllMission() const {
    std::vector<MFMissionInfo*> missions;
    missions.reserve(m_missions.size());
    for (const auto& [id, info] : m_missions)
        missions.push_back(info.get());
    return missions;
}
