/*
 * Checks how a gate, the saved hero with its level and the hero table are combined into the
 * numbers of a fight. Each test writes a table into a fresh store directory, sets what is saved
 * and calls fightSetupOf. The later tests cover saved ids and tables that do not fit: an unknown
 * hero, a boss without a record and a table that cannot be parsed.
 */
#include "battle/fight/FightSetup.h"
#include "../ConfFiles.h"
#include "../FreshStore.h"
#include "data/MFGateConf.h"
#include "shell/MFUtils.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kHeroes = R"({"heros": [
  {"ID": 1000, "firstAttack": 12, "firstLife": 320, "growAttack": 3, "growLife": 28, "skill2AttackTimes": 10,
   "pinzhi": 1, "attackType": 1},
  {"ID": 1007, "firstAttack": 20, "firstLife": 500, "growAttack": 5, "growLife": 40, "skill2AttackTimes": 12,
   "pinzhi": 2, "attackType": 2},
  {"ID": 1020, "firstAttack": 1, "firstLife": 1, "pinzhi": 3, "attackType": 2}
]})";

class FightSetupTest : public ::testing::Test {
  protected:
    // Must stay before conf, which is built from its directory; members are initialised in the
    // order of declaration.
    FreshStore store;
    ConfFiles conf{store.directory()};
    MFGateConf gate;

    void SetUp() override {
        gate.m_ID = 101;
        gate.m_bossId = 1020;
        gate.m_bossAttack = 50;
        gate.m_bossDefense = 999; // the fight has no use for it
        gate.m_bossLife = 410;
    }
};

TEST_F(FightSetupTest, HeroAtItsSavedLevelAgainstTheGatesBoss) {
    struct Case {
        int hero, level, attack, life, attackType, ultimate;
    };
    conf.write("conf/hero.txt", kHeroes);
    MFUtils::setyongyouHero(1007);
    // Growth starts after level 1: hero 1000 at level 5 has 12 + 4 x 3 = 24 attack and 320 + 4 x
    // 28 = 432 life. Level 5000 counts as 90, so hero 1007 has 20 + 89 x 5 = 465 and 500 + 89 x 40
    // = 4060.
    for (const Case c : {Case{1000, 1, 12, 320, 1, 10}, Case{1000, 5, 24, 432, 1, 10},
                         Case{1007, 1, 20, 500, 2, 12}, Case{1007, 10, 65, 860, 2, 12},
                         // Saved levels out of reach are held within 1 and the quality's cap (90).
                         Case{1007, 0, 20, 500, 2, 12}, Case{1007, 5000, 465, 4060, 2, 12}}) {
        SCOPED_TRACE(testing::Message() << c.hero << " level " << c.level);
        MFUtils::setFightHero(c.hero);
        MFUtils::setHeroLv(c.hero, c.level);
        const battle::FightSetup setup = battle::fightSetupOf(gate);
        EXPECT_EQ(setup.hero.id, c.hero);
        EXPECT_EQ(setup.hero.attack, c.attack);
        EXPECT_EQ(setup.hero.life, c.life);
        EXPECT_EQ(setup.hero.attackType, c.attackType);
        EXPECT_EQ(setup.skill2AttackTimes, c.ultimate);
        EXPECT_EQ(setup.boss.id, 1020);
        // Attack and life of the boss come from the gate, not from its record in the hero table,
        // which has 1 for both. The record supplies the attack type.
        EXPECT_EQ(setup.boss.attack, 50);
        EXPECT_EQ(setup.boss.life, 410);
        EXPECT_EQ(setup.boss.attackType, 2);
    }
}

TEST_F(FightSetupTest, UnknownSavedHeroFightsAsHero1000) {
    conf.write("conf/hero.txt", kHeroes);
    MFUtils::setFightHero(4242);
    const battle::FightSetup setup = battle::fightSetupOf(gate);
    EXPECT_EQ(setup.hero.id, 1000);
    EXPECT_EQ(setup.hero.attack, 12);
    EXPECT_EQ(setup.hero.life, 320);
}

TEST_F(FightSetupTest, BossWithoutRecordPunches) {
    conf.write("conf/hero.txt", kHeroes);
    // No hero in the table has this id, so the attack type falls back to 1.
    gate.m_bossId = 3000;
    EXPECT_EQ(battle::fightSetupOf(gate).boss.attackType, 1);
}

// A hero table that failed to parse is empty: the battle still starts.
TEST_F(FightSetupTest, EmptyHeroTableGivesAFightWithoutNumbers) {
    conf.write("conf/hero.txt", "{broken");
    const battle::FightSetup setup = battle::fightSetupOf(gate);
    EXPECT_EQ(setup.hero.id, 1000);
    EXPECT_EQ(setup.hero.life, 0);
    EXPECT_EQ(setup.boss.attackType, 1);
    battle::FightModel fight(setup);
    // With a life of 0 the hero falls to the first blow, so one strike and one second are enough
    // to end the fight.
    fight.updateBossAttack();
    fight.advance(1);
    EXPECT_TRUE(fight.isOver());
    EXPECT_EQ(battle::FightModel::lifePercent(fight.hero().life, fight.hero().maxLife), 0);
}

} // namespace
