/*
 * Gathers the numbers a fight starts from: the saved hero is looked up and scaled to its level,
 * the boss is read from the gate. Missing records lead to fallbacks and a log line, so the caller
 * gets a setup in any case.
 */
#include "battle/fight/FightSetup.h"

#include "data/MFGateConf.h"
#include "data/MFHeroConfList.h"
#include "shell/MFUtils.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace battle {

FightSetup fightSetupOf(const MFGateConf& gate) {
    const MFHeroConfList* heroes = MFHeroConfList::getInstance();
    FightSetup setup;
    int heroId = MFUtils::getFightHero();
    const MFHeroConf* hero = heroes->getHeroConfByID(heroId);
    if (!hero) {
        ENGINE_LOGW("gate %d: fighting hero %d has no record; hero %d's numbers are used", gate.m_ID, heroId,
                    MFHeroConf::kFirstHero);
        // The id changes along with the record, so the level and quality read below, and the
        // skills later chosen by id, belong to the substitute too.
        heroId = MFHeroConf::kFirstHero;
        hero = heroes->getHeroConfByID(heroId);
    }
    setup.hero.id = heroId;
    if (hero) {
        const int saved = MFUtils::getHeroLv(heroId);
        const int cap = MFHeroConf::levelCap(MFUtils::getHeroPinzhi(heroId));
        // With a cap of 40, a saved 45 reads as 40 and a saved 0 as 1. std::clamp needs the cap to
        // be at least 1.
        const int level = std::clamp(saved, 1, cap);
        if (level != saved) ENGINE_LOGW("hero %d: saved level %d read as %d", heroId, saved, level);
        setup.hero.attack = hero->attackAtLevel(level);
        setup.hero.life = hero->lifeAtLevel(level);
        setup.hero.attackType = hero->m_attackType;
        setup.skill2AttackTimes = hero->m_skill2AttackTimes;
    } else {
        ENGINE_LOGW("gate %d: no hero record at all; the hero fights without attack or life", gate.m_ID);
    }

    setup.boss.id = gate.m_bossId;
    setup.boss.attack = gate.m_bossAttack;
    setup.boss.life = gate.m_bossLife;
    if (const MFHeroConf* boss = heroes->getHeroConfByID(gate.m_bossId))
        setup.boss.attackType = boss->m_attackType;
    else
        ENGINE_LOGW("gate %d: boss %d has no hero record; it punches", gate.m_ID, gate.m_bossId);
    return setup;
}

} // namespace battle
