#pragma once
// One item of "conf/daoju.txt" (6000 hammer, 6001 life, 6002 skill tile, 6003 change,
// 6004 reshuffle).
#include "engine/base/Ref.h"

#include <string>

namespace JsonRead {
class ConfRecord;
}

class MFDaojuConf : public engine::Ref {
  public:
    static constexpr int kFirstItem = 6000;
    static constexpr int kLastItem = 6004;

    static engine::RefPtr<MFDaojuConf> fromRecord(const JsonRead::ConfRecord& record, int lanType);

    int m_ID = 0;
    std::string m_name;
    std::string m_intro;
    int m_sellType = 0; // 1 diamonds, 2 bailey
    int m_sellValue = 0;
    std::string m_imgName;
};
