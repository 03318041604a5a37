/*
 * Keeps the gates of both files in one map held by the current GameSession, so an ID lookup needs
 * no gate kind.
 */
#include "MFGateConfList.h"

#include "JsonRead.h"

#include "core/GameSession.h"

MFGateConfList* MFGateConfList::getInstance() {
    // Lives as long as the session: screens keep plain pointers to its records.
    return GameSession::current().one<MFGateConfList>([] {
        auto* built = new MFGateConfList();
        // The order matters: when both files use an ID, the adventure gate read second replaces
        // the mission gate.
        built->initCopyInfo(1);
        built->initCopyInfo(2);
        return built;
    });
}

const char* MFGateConfList::fileForKind(int kind) {
    // Kinds other than 2 fall back to the mission file.
    return kind == MFGateConf::kAdventureGate ? "conf/MaoxianGate.txt" : "conf/gate.txt";
}

void MFGateConfList::initCopyInfo(int kind) {
    JsonRead::readTable(fileForKind(kind), "gates", [this](const JsonRead::ConfRecord& record) {
        auto gate = MFGateConf::fromRecord(record);
        int id = gate->m_ID;
        m_gates.put(id, std::move(gate));
    });
}
