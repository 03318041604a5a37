#include "MFGateConfList.h"

#include "JsonRead.h"

MFGateConfList* MFGateConfList::getInstance() {
    // Lives until the process ends: screens keep plain pointers to its records.
    static MFGateConfList* list = [] {
        auto* built = new MFGateConfList();
        built->initCopyInfo(1);
        built->initCopyInfo(2);
        return built;
    }();
    return list;
}

const char* MFGateConfList::fileForKind(int kind) {
    return kind == MFGateConf::kAdventureGate ? "conf/MaoxianGate.txt" : "conf/gate.txt";
}

void MFGateConfList::initCopyInfo(int kind) {
    JsonRead::readTable(fileForKind(kind), "gates", [this](const JsonRead::ConfRecord& record) {
        auto gate = MFGateConf::fromRecord(record);
        int id = gate->m_ID;
        m_gates.put(id, std::move(gate));
    });
}
