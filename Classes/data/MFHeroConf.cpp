/*
 * Builds hero records, with texts in one language, and computes the level rules from them. Attack
 * and life share one linear formula, evaluated in 64 bits and then saturated.
 */
#include "MFHeroConf.h"

#include "ConfStore.h"
#include "JsonRead.h"
#include "Saturate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace {

int grown(int first, int growth, int level) {
    // Widening before the multiplication keeps the product from overflowing int. First 100, growth
    // 10, level 5 gives 100 + 4 x 10 = 140; level is not clamped, so level 0 gives 90.
    return saturateToInt(int64_t{first} + (int64_t{level} - 1) * growth);
}

} // namespace

engine::RefPtr<MFHeroConf> MFHeroConf::fromRecord(const JsonRead::ConfRecord& record, int lanType) {
    auto hero = newConf<MFHeroConf>();
    hero->m_ID = record.getInt("ID");
    hero->m_name = record.getLocalised("name", "enName", lanType);
    hero->m_firstAttack = record.getInt("firstAttack");
    hero->m_firstLife = record.getInt("firstLife");
    hero->m_growAttack = record.getInt("growAttack");
    hero->m_growLife = record.getInt("growLife");
    hero->m_skill1 = record.getInt("skill1");
    // Unlike the second skill's name, this one is read from the same member in every language.
    hero->m_skill1Name = record.getText("skill1Name");
    hero->m_skill2 = record.getInt("skill2");
    hero->m_skill2Name = record.getLocalised("skill2Name", "enSkill2Name", lanType);
    hero->m_skill2AttackTimes = record.getInt("skill2AttackTimes");
    record.readOptional("zhaomu_value", hero->m_zhaomuValue);
    record.readOptional("pinzhi", hero->m_pinzhi);
    hero->m_attackType = record.getInt("attackType");
    return hero;
}

int MFHeroConf::levelCap(int quality) {
    static constexpr std::array<int, 5> kCaps{60, 90, 120, 150, 200};
    // Clamping first keeps the index in 0..4: quality 0 counts as 1 and gives 60, quality 9 counts
    // as 5 and gives 200.
    return kCaps[static_cast<std::size_t>(std::clamp(quality, 1, 5) - 1)];
}

int MFHeroConf::attackAtLevel(int level) const {
    return grown(m_firstAttack, m_growAttack, level);
}

int MFHeroConf::lifeAtLevel(int level) const {
    return grown(m_firstLife, m_growLife, level);
}
