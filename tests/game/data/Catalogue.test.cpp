/*
 * Tests the tables read from JSON files under conf/, from heroes and missions to offers and
 * prizes. Each test writes its files first, then calls a list's init method, which reads them, and
 * then looks records up by ID, by band or in file order. Lookups that find nothing give a null
 * pointer, and numbers too large for an int are held at INT_MAX.
 */
#include "data/MFAwardConfList.h"
#include "data/MFChoujianConfList.h"
#include "data/MFDaojuConfList.h"
#include "data/MFHeroConfList.h"
#include "data/MFMissionConfList.h"
#include "data/MFSellConfList.h"
#include "data/MFUpConfList.h"

#include "ConfFixture.h"

#include <climits>

using Catalogue = ConfFixture;

namespace {

// Language numbers for the init methods. Number 3 takes the fields with an English prefix, while 1
// and 2 share the plain ones.
constexpr int kChinese = 1;
constexpr int kTraditional = 2;
constexpr int kEnglish = 3;

// The second hero leaves out most fields, holds a null, and has a growth that passes the int range
// at level 3, where two steps make 4000000000.
const char* kHeroes = R"({"heros": [
  {"ID": 1000, "name": "小水手", "enName": "Deckhand", "firstAttack": 12, "firstLife": 320, "growAttack": 3,
   "growLife": 28, "skill1": 1, "skill1Name": "连击 Combo", "skill2": 2, "skill2Name": "怒涛拳",
   "enSkill2Name": "Surging Fist", "skill2AttackTimes": 10, "pinzhi": 1, "attackType": 1},
  {"ID": 1001, "name": "厨子", "enName": "Cook", "zhaomu_value": 60, "pinzhi": null, "growAttack": 2000000000}
]})";

} // namespace

TEST_F(Catalogue, HeroesLoadInTheLanguageOfTheRun) {
    write("conf/hero.txt", kHeroes);
    const struct {
        int lanType;
        const char* name;
        const char* skill;
    } cases[] = {{kChinese, "小水手", "怒涛拳"},
                 {kTraditional, "小水手", "怒涛拳"},
                 {kEnglish, "Deckhand", "Surging Fist"}};
    for (const auto& c : cases) {
        // A fresh list for each language, so no names remain from the previous pass.
        MFHeroConfList list;
        list.initCopyInfo(c.lanType);
        const MFHeroConf* h = list.getHeroConfByID(1000);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->m_name, c.name);
        EXPECT_EQ(h->m_skill2Name, c.skill);
        EXPECT_EQ(h->m_skill1Name, "连击 Combo"); // one text for every language
        EXPECT_EQ(h->m_firstAttack, 12);
        EXPECT_EQ(h->m_skill2AttackTimes, 10);
        EXPECT_EQ(h->m_pinzhi, 1);
        EXPECT_EQ(list.getHeroConfByID(1001)->m_zhaomuValue, 60);
        EXPECT_EQ(h->m_zhaomuValue, 0); // no price: recruited for nothing
        // A null reads as 0, the same as an absent field.
        EXPECT_EQ(list.getHeroConfByID(1001)->m_pinzhi, 0);
        EXPECT_EQ(list.getHeroConfByID(1019), nullptr);
    }
}

TEST_F(Catalogue, HeroLevelRulesAtTheCaps) {
    // The cap is 60 for qualities 0 and 1, rises by 30 a step to 150 at quality 4, and is 200 from
    // 5 on. Values outside the range take the nearest end, so -3 gives 60 and 6 gives 200.
    const struct {
        int quality, cap;
    } caps[] = {{0, 60}, {1, 60}, {2, 90}, {3, 120}, {4, 150}, {5, 200}, {6, 200}, {-3, 60}};
    for (const auto& c : caps)
        EXPECT_EQ(MFHeroConf::levelCap(c.quality), c.cap) << c.quality;

    write("conf/hero.txt", kHeroes);
    MFHeroConfList list;
    list.initCopyInfo(kChinese);
    const MFHeroConf* h = list.getHeroConfByID(1000);
    // Level 1 has the first values and each further level adds one growth. At level 60 that is 12
    // + 59 * 3 = 189 attack and 320 + 59 * 28 = 1972 life; at level 200 it is 609 and 5892.
    const struct {
        int level, attack, life;
    } levels[] = {
        {1, 12, 320}, {2, 15, 348}, {60, 12 + 59 * 3, 320 + 59 * 28}, {200, 12 + 199 * 3, 320 + 199 * 28}};
    for (const auto& l : levels) {
        EXPECT_EQ(h->attackAtLevel(l.level), l.attack) << l.level;
        EXPECT_EQ(h->lifeAtLevel(l.level), l.life) << l.level;
    }
    // Growth that would overflow stops at the largest attack.
    EXPECT_EQ(list.getHeroConfByID(1001)->attackAtLevel(200), INT_MAX);
}

TEST_F(Catalogue, MissionsKeepTheirGatesInPlayOrder) {
    write("conf/mission.txt", R"({"missions": [
      {"ID": 1, "NAME": "新手港湾", "ENNAME": "Rookie Harbour", "COPIES": [101, 102, 103]},
      {"ID": 2, "NAME": "珊瑚礁海", "ENNAME": "Coral Reef", "COPIES": []}]})");
    // Both lists read the same file, so the language number is the only difference between them.
    MFMissionConfList zh, en;
    zh.initMissionInfo(kChinese);
    en.initMissionInfo(kEnglish);
    EXPECT_EQ(zh.getMissionConfByID(1)->m_name, "新手港湾");
    EXPECT_EQ(en.getMissionConfByID(1)->m_name, "Rookie Harbour");
    // Comparing whole vectors checks the order too, which has to stay as written in COPIES.
    EXPECT_EQ(zh.getMissionConfByID(1)->m_copies, (std::vector<int>{101, 102, 103}));
    EXPECT_TRUE(zh.getMissionConfByID(2)->m_copies.empty());
    EXPECT_EQ(zh.getMissionConfByID(3), nullptr);
}

TEST_F(Catalogue, ItemsSurviveOversizedNumbersAndStrayElements) {
    write("conf/daoju.txt", R"({"daojus": [5,
      {"ID": 6000, "name": "铁锤", "enName": "Hammer", "intro": "敲碎", "enIntro": "Smash", "sellType": 2,
       "sellValue": 1e12, "imgName": "daoju_6000"}]})");
    MFDaojuConfList zh, en;
    zh.initDaojuInfo(kChinese);
    en.initDaojuInfo(kEnglish);
    const MFDaojuConf* item = zh.getDaojuConfByID(6000);
    ASSERT_NE(item, nullptr);
    // 1e12 does not fit an int and stops at the largest one; the log line checked below names the
    // field, so the bad entry can be found.
    EXPECT_EQ(item->m_sellValue, INT_MAX);
    EXPECT_EQ(item->m_intro, "敲碎");
    EXPECT_EQ(item->m_imgName, "daoju_6000");
    EXPECT_EQ(en.getDaojuConfByID(6000)->m_intro, "Smash");
    EXPECT_EQ(zh.all().size(), 1u); // the stray element is no record
    EXPECT_TRUE(logged("sellValue"));
}

TEST_F(Catalogue, OffersListOnlyPacksWithAmountAndPrice) {
    // The second offer has two amounts but only one price.
    write("conf/sell.txt", R"({"sells": [
      {"ID": 7001, "num": [100, 300], "sellType": 1, "sellValueNum": [6, 12]},
      {"ID": 7002, "num": [100, 300], "sellValueNum": [6]}]})");
    MFSellConfList list;
    list.initSellInfo();
    const MFSellConf* bailey = list.getSellConfByID(MFSellConf::kBaileyOffer);
    ASSERT_NE(bailey, nullptr);
    // Only positions holding both an amount and a price count as packs: two for the first offer,
    // one for the second. Loops over packs should therefore be bounded by packCount(), not by the
    // length of m_num.
    EXPECT_EQ(bailey->packCount(), 2u);
    EXPECT_EQ(bailey->m_num[1], 300);
    EXPECT_EQ(bailey->m_sellValueNum[1], 12);
    EXPECT_EQ(list.getSellConfByID(MFSellConf::kPowerOffer)->packCount(), 1u);
    EXPECT_EQ(list.getSellConfByID(7000), nullptr);
}

TEST_F(Catalogue, ArrayTablesKeepFileOrderAndTheFirstBandWins) {
    // The two bands overlap from 5 to 10.
    write("conf/upcoast.txt", R"({"upCoasts": [
      {"up_lvMin": 1, "up_lvMax": 10, "coast_type": 2, "coast_num": 30},
      {"up_lvMin": 5, "up_lvMax": 20, "coast_type": 1, "coast_num": 4}]})");
    // The IDs run downwards here, so a table sorted by ID would fail the order checks below.
    write("conf/award.txt", R"({"awards": [{"ID": 2, "get_num": 20, "award_type": 2, "award_num": 1000},
      {"ID": 1, "get_num": 10, "award_type": 1, "award_num": 20}]})");
    write("conf/choujian.txt", R"({"choujian": [
      {"choujian_ID": 8001, "award_type": 1, "award_confId": 1004, "award_num": 1, "quanzhong": 3000000000},
      {"choujian_ID": 8002, "award_type": 2, "award_confId": 6001, "award_num": 2, "quanzhong": 20}]})");
    MFUpConfList bands;
    bands.initUpInfo();
    // Level 7 lies in both bands and gets the earlier record, 30. Level 15 lies in the second
    // only, and 21 is past both.
    EXPECT_EQ(bands.findBand(7)->m_coastNum, 30);
    EXPECT_EQ(bands.findBand(15)->m_coastNum, 4);
    EXPECT_EQ(bands.findBand(21), nullptr);

    MFAwardConfList awards;
    awards.initAwardInfo();
    // An assertion that stops the test, because the lines after it index into the table.
    ASSERT_EQ(awards.all().size(), 2u);
    EXPECT_EQ(awards.all()[0]->m_ID, 2);
    // get_num ends up in m_requilyStar and award_num in m_awardNum; the values differ, so a mix-up
    // would show.
    EXPECT_EQ(awards.all()[0]->m_requilyStar, 20);
    EXPECT_EQ(awards.all()[1]->m_awardNum, 20);

    MFChoujianConfList prizes;
    prizes.initChoujianInfo();
    ASSERT_EQ(prizes.all().size(), 2u);
    // 3000000000 is held at INT_MAX. Adding the next record's 20 to it would overflow an int, so a
    // sum over this field needs a wider type.
    EXPECT_EQ(prizes.all()[0]->m_quanzhong, INT_MAX);
    EXPECT_EQ(prizes.all()[1]->m_awardType, MFChoujianConf::kItemPool);
    EXPECT_EQ(prizes.all()[1]->m_awardConfId, 6001);
}

TEST_F(Catalogue, MissingFilesGiveEmptyTables) {
    // No file is written in this test. The init calls still return, and callers have to be ready
    // for null from every lookup.
    MFHeroConfList heroes;
    heroes.initCopyInfo(kChinese);
    MFUpConfList bands;
    bands.initUpInfo();
    EXPECT_EQ(heroes.getHeroConfByID(1000), nullptr);
    EXPECT_TRUE(bands.all().empty());
    EXPECT_EQ(bands.findBand(2), nullptr);
}
