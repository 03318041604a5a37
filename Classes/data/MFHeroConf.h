#pragma once
// One hero of "conf/hero.txt"; bosses are hero records too. Also the level rules the battle and
// the panels share.
#include "engine/base/Ref.h"

#include <string>

namespace JsonRead {
class ConfRecord;
}

class MFHeroConf : public engine::Ref {
  public:
    static constexpr int kFirstHero = 1000;
    static constexpr int kLastHero = 1019;

    // `lanType` picks the English members for 3, the Chinese ones otherwise.
    static engine::RefPtr<MFHeroConf> fromRecord(const JsonRead::ConfRecord& record, int lanType);

    // Highest level for a quality: 60, 90, 120, 150, 200 for 1..5; other qualities are clamped
    // into 1..5 first (records without "pinzhi" have quality 0).
    static int levelCap(int quality);
    // first + (level - 1) x growth, saturated to the int range.
    int attackAtLevel(int level) const;
    int lifeAtLevel(int level) const;

    int m_ID = 0;
    std::string m_name;
    int m_firstAttack = 0;
    int m_firstLife = 0;
    int m_growAttack = 0;
    int m_growLife = 0;
    int m_skill1 = 0;
    std::string m_skill1Name;
    int m_skill2 = 0;
    std::string m_skill2Name;
    int m_skill2AttackTimes = 0;
    int m_zhaomuValue = 0;
    int m_pinzhi = 0;
    int m_attackType = 0;
};
