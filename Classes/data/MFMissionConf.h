#pragma once
// One mission of "conf/mission.txt": its name and its gates in play order.
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace JsonRead {
class ConfRecord;
}

class MFMissionConf : public engine::Ref {
  public:
    // `lanType` picks "ENNAME" for English (3), "NAME" otherwise.
    static engine::RefPtr<MFMissionConf> fromRecord(const JsonRead::ConfRecord& record, int lanType);

    int m_ID = 0;
    std::string m_name;
    std::vector<int> m_copies; // entry 0 opens with the mission
};
