#pragma once
// Every gate, mission and adventure-sea alike, by gate ID. Built on first use, read-only after.
// Main thread only.
#include "ConfStore.h"
#include "MFGateConf.h"

class MFGateConfList : public engine::Ref {
  public:
    // The one list; the first call reads "conf/gate.txt" then "conf/MaoxianGate.txt".
    static MFGateConfList* getInstance();
    // The gate with this ID, or null.
    static const MFGateConf* getCopyConfByID(int id) { return getInstance()->find(id); }

    // Reads one gate file into the list: kind 1 the mission gates, 2 the adventure-sea gates.
    // A gate already present is replaced.
    void initCopyInfo(int kind);
    const MFGateConf* find(int id) const { return m_gates.find(id); }
    const std::map<int, engine::RefPtr<MFGateConf>>& all() const { return m_gates.all(); }

    static const char* fileForKind(int kind);

  private:
    ConfById<MFGateConf> m_gates;
};
