// The shipped content against the curve it is tuned to, on a small fixed sample: a content
// change that breaks the curve fails here. The full sweep is the balancing tool's report.
#include "Campaign.h"
#include "Hero.h"
#include "Runner.h"
#include "Stats.h"

#include "data/MFGateConf.h"
#include "data/MFGateConfList.h"
#include "data/MFUpConf.h"
#include "shell/MFUtils.h"
#include "state/MFUserData.h"

#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

class ShippedContent : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarrowind-simtest-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        m_dir = pattern;
        engine::KeyValueStore::setDefaultDirectory(m_dir);
        const char* res = std::getenv("TARROWIND_RES");
        ASSERT_TRUE(res) << "TARROWIND_RES names the built pack";
        engine::FileUtils::instance().setResourceRoot(res);
        engine::FileUtils::instance().setSearchPaths({"w640"});
    }
    void TearDown() override {
        engine::KeyValueStore::instance().close();
        std::filesystem::remove_all(m_dir);
    }

    // Win rate of `gate` over 100 fixed plays with `hero` at `level` and `quality`.
    static double winRate(int gate, int level, int quality = 1, int hero = 1000) {
        std::string error;
        EXPECT_TRUE(sim::chooseHero({.id = hero, .quality = quality, .level = level}, error)) << error;
        const MFGateConf* conf = MFGateConfList::getCopyConfByID(gate);
        EXPECT_TRUE(conf) << gate;
        if (!conf) return 0;
        std::vector<sim::Job> jobs;
        for (uint64_t seed = 1; seed <= 100; ++seed)
            jobs.push_back({conf, sim::fightersOf(*conf), sim::PlaySettings{}, seed});
        return sim::summarise(gate, level, sim::runJobs(jobs, 2, false)).winRate();
    }

    // A new player's save, for a case of a table that must not inherit the last one's wins.
    void freshSave() {
        engine::KeyValueStore::instance().close();
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            std::filesystem::remove_all(entry.path());
    }

    std::string m_dir;
};

TEST_F(ShippedContent, GatesAtTheirExpectedLevelStayOnTheCurve) {
    struct Case {
        int gate, level, quality, hero;
        double least;
    };
    // The first gate and the first two missions as a new player finds them, later missions
    // and the sea with the recruit he fights with there, at the level that gives him the life
    // the gate expects.
    for (const Case c :
         {Case{101, 1, 1, 1000, 0.97}, Case{110, 1, 1, 1000, 0.80}, Case{120, 5, 1, 1000, 0.80},
          Case{160, 31, 3, 1008, 0.35}, Case{180, 33, 4, 1012, 0.35}, Case{40040, 62, 4, 1012, 0.25},
          Case{40140, 148, 4, 1012, 0.25}}) {
        SCOPED_TRACE("gate " + std::to_string(c.gate) + " level " + std::to_string(c.level));
        EXPECT_GE(winRate(c.gate, c.level, c.quality, c.hero), c.least);
    }
}

TEST_F(ShippedContent, AMissionGrowsHarderToItsLastGateAndTheSeaOverItsPages) {
    struct Case {
        int first, firstLevel, last, lastLevel, quality, hero;
        double least, fall;
    };
    // At the level each gate expects, with a hero as strong as the one a player has there:
    // the mission's last gate, and a late sea page, are won clearly less often than the start,
    // yet still often enough.
    for (const Case c :
         {Case{161, 30, 170, 35, 3, 1008, 0.2, 0.2}, Case{40001, 33, 40131, 139, 4, 1012, 0.25, 0.2}}) {
        SCOPED_TRACE("gates " + std::to_string(c.first) + " to " + std::to_string(c.last));
        const double first = winRate(c.first, c.firstLevel, c.quality, c.hero);
        const double last = winRate(c.last, c.lastLevel, c.quality, c.hero);
        EXPECT_GE(last, c.least);
        EXPECT_GE(first - last, c.fall) << first << " then " << last;
    }
}

TEST_F(ShippedContent, AHigherLevelNeverLosesAGoalGate) {
    struct Case {
        int gate, expected;
    };
    // Goal gates where the boss used to fall before the goals once the hero had levels, at
    // their expected level and twenty above (more than a player who spends every coin has there).
    for (const Case c : {Case{110, 1}, Case{114, 3}, Case{150, 27}, Case{175, 46}}) {
        SCOPED_TRACE(c.gate);
        const int quality = c.expected + 20 > 60 ? 2 : 1;
        EXPECT_GE(winRate(c.gate, c.expected + 20, quality), winRate(c.gate, c.expected, quality) - 0.05);
    }
}

TEST_F(ShippedContent, ALevelBeyondTheQualityCapIsRefused) {
    std::string error;
    EXPECT_TRUE(sim::chooseHero({.id = 1000, .quality = 1, .level = 60}, error));
    EXPECT_FALSE(sim::chooseHero({.id = 1000, .quality = 1, .level = 61}, error));
    EXPECT_NE(error.find("cap 60"), std::string::npos) << error;
    EXPECT_TRUE(sim::chooseHero({.id = 1000, .quality = 5, .level = 200}, error));
    EXPECT_FALSE(sim::chooseHero({.id = 1000, .quality = 5, .level = 201}, error));
    EXPECT_FALSE(sim::chooseHero({.id = 1020, .quality = 1, .level = 1}, error)) << "a boss is no hero";
}

std::vector<const MFGateConf*> gatesOf(std::initializer_list<int> ids) {
    std::vector<const MFGateConf*> gates;
    for (int id : ids)
        gates.push_back(MFGateConfList::getCopyConfByID(id));
    return gates;
}

TEST_F(ShippedContent, ACampaignWaitsForPowerAsTheGameRefillsIt) {
    std::string error;
    ASSERT_TRUE(sim::chooseHero({.id = 1000, .level = 1}, error)) << error;
    MFUserData::getInstance(); // the run's start, then his last point
    MFUtils::setAixing(1);
    const sim::CampaignRun run = sim::runCampaign(
        gatesOf({101, 102}), {.profile = "player", .play = {}, .plays = 1, .seed = 1, .workers = 1});
    ASSERT_EQ(run.stops.size(), 2u);
    ASSERT_TRUE(run.stops[0].cleared);
    EXPECT_EQ(run.stops[0].waited, 0);
    // The win took his last point; the game's tick refills an empty power within its ten seconds.
    EXPECT_GT(run.stops[1].waited, 0);
    EXPECT_LE(run.stops[1].waited, MFUserData::kTickInterval);
    EXPECT_GT(run.stops[1].playedSeconds, run.stops[0].playedSeconds + run.stops[1].waited);
}

TEST_F(ShippedContent, ARecruitJoinsAtLevelOneAndIsRaisedUntilHeFights) {
    std::string error;
    ASSERT_TRUE(sim::chooseHero({.id = 1000, .level = 40}, error)) << error;
    MFUtils::addZhuangshi(2000);
    // Short of his first level until the first win's bailey comes.
    MFUtils::setBeili(MFUtils::getUpConfByLv(2)->m_coastNum -
                      MFGateConfList::getCopyConfByID(101)->m_addBeili);
    const sim::CampaignRun run = sim::runCampaign(
        gatesOf({101, 102}), {.profile = "greedy", .play = {}, .plays = 1, .seed = 1, .workers = 1});
    ASSERT_EQ(run.stops.size(), 2u);
    EXPECT_EQ(run.stops[0].recruits, 1) << "a better hero is hired though weaker at level 1";
    int recruit = 0;
    for (int id : MFUtils::getYongyouHero())
        if (id != 1000) recruit = id;
    ASSERT_NE(recruit, 0);
    // The first win's bailey buys a level for him, not for the hero who still fights.
    EXPECT_EQ(run.stops[1].hero, 1000);
    EXPECT_EQ(MFUtils::getHeroLv(1000), 40);
    EXPECT_GT(MFUtils::getHeroLv(recruit), 1);
}

TEST_F(ShippedContent, TheCarefulPlayerLevelsAfterALostFightAndSpendsOnlyAPileBeforeOne) {
    struct Case {
        int gate, bailey;
        bool pile, wins;
    };
    // He sits on what 10 of his next levels cost and buys nothing while he wins, however his
    // chances look; a pile beyond that goes on levels; a lost fight buys levels.
    for (const Case c :
         {Case{101, 250, false, true}, Case{101, 3000, true, true}, Case{180, 300, false, false}}) {
        SCOPED_TRACE("gate " + std::to_string(c.gate) + " bailey " + std::to_string(c.bailey));
        freshSave();
        std::string error;
        ASSERT_TRUE(sim::chooseHero({.id = 1000, .level = 1}, error)) << error;
        MFUtils::setBeili(c.bailey);
        const sim::CampaignRun run = sim::runCampaign(
            gatesOf({c.gate}),
            {.profile = "upgrade-when-it-helps", .play = {}, .plays = 1, .seed = 1, .workers = 1});
        ASSERT_EQ(run.stops.size(), 1u);
        const sim::CampaignRow& stop = run.stops.front();
        EXPECT_EQ(stop.cleared, c.wins);
        if (c.pile) {
            // He keeps what 10 levels cost at his first price, less than one more level beyond.
            const int kept = 10 * MFUtils::getUpConfByLv(2)->m_coastNum;
            EXPECT_GT(stop.level, 1);
            EXPECT_GE(stop.bailey, kept);
            EXPECT_LT(stop.bailey, kept + MFUtils::getUpConfByLv(stop.level + 1)->m_coastNum);
        } else {
            EXPECT_EQ(stop.level, 1);
        }
        if (c.wins) {
            EXPECT_EQ(MFUtils::getHeroLv(1000), stop.level) << "no level bought after a win";
        } else {
            // 300 bailey pay the nine levels of 30 up to level 10 (the next costs 60).
            EXPECT_EQ(stop.attempts, sim::kMostAttempts);
            EXPECT_EQ(stop.replays, 0) << "no gate won yet to go back to";
            EXPECT_EQ(MFUtils::getHeroLv(1000), 10);
            EXPECT_EQ(MFUtils::getBeili(), 30);
        }
    }
}

TEST_F(ShippedContent, TheCarefulPlayerHiresARecruitOfQualityThreeOnceHeCanPayHim) {
    struct Case {
        int level, quality, diamonds;
        size_t owned; // heroes after a gate he wins
    };
    // Hero 1000 wins gate 101 at once, so only what he spends before a gate counts: a quality-2
    // recruit is not worth his diamonds, a quality-3 one is hired without a lost fight, but not
    // once the recruit's levels up to his fighter's would cost diamonds too (91 up).
    for (const Case c : {Case{20, 1, 200, 1}, Case{20, 1, 400, 2}, Case{100, 3, 2000, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.diamonds) + " diamonds");
        freshSave();
        std::string error;
        ASSERT_TRUE(sim::chooseHero({.id = 1000, .quality = c.quality, .level = c.level}, error)) << error;
        MFUtils::addZhuangshi(c.diamonds);
        const sim::CampaignRun run = sim::runCampaign(
            gatesOf({101}),
            {.profile = "upgrade-when-it-helps", .play = {}, .plays = 1, .seed = 1, .workers = 1});
        ASSERT_EQ(run.stops.size(), 1u);
        EXPECT_EQ(run.stops[0].attempts, 1);
        EXPECT_EQ(MFUtils::getYongyouHero().size(), c.owned);
    }
}

TEST_F(ShippedContent, AfterALostFightHisRecruitGetsTheBaileyToTakeOver) {
    // Hero 1000 at 50 fights; a quality-4 recruit waits at level 1. 1,000 bailey is less than
    // five of the fighter's next levels, yet it raises the recruit past him.
    std::string error;
    ASSERT_TRUE(sim::chooseHero({.id = 1012, .level = 1}, error)) << error;
    ASSERT_TRUE(sim::chooseHero({.id = 1000, .level = 50}, error)) << error;
    MFUtils::setBeili(1000);
    const sim::CampaignRun run = sim::runCampaign(
        gatesOf({40140}),
        {.profile = "upgrade-when-it-helps", .play = {}, .plays = 1, .seed = 1, .workers = 1});
    ASSERT_EQ(run.stops.size(), 1u);
    EXPECT_EQ(run.stops[0].hero, 1000);
    EXPECT_EQ(MFUtils::getFightHero(), 1012);
    EXPECT_GT(MFUtils::getHeroLv(1012), 10);
    EXPECT_EQ(MFUtils::getHeroLv(1000), 50)
        << "his bailey went to the recruit, not two levels of the fighter";
}

TEST_F(ShippedContent, AfterLostFightsHeHiresABetterQualityOnceNotItsTwins) {
    struct Case {
        int level, best, owned;
    };
    // A quality-4 fighter who loses his fights, with diamonds for two quality-5 recruits: the
    // second would only start again at level 1. Owned: hero 1000 of the fresh save, his fighter
    // and one quality-5 recruit; at 100 none, as a recruit's levels from 91 on cost diamonds.
    for (const Case c : {Case{80, 5, 3}, Case{100, 4, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        freshSave();
        std::string error;
        ASSERT_TRUE(sim::chooseHero({.id = 1012, .level = c.level}, error)) << error;
        MFUtils::addZhuangshi(3000);
        const sim::CampaignRun run = sim::runCampaign(
            gatesOf({40140}),
            {.profile = "upgrade-when-it-helps", .play = {}, .plays = 1, .seed = 1, .workers = 1});
        ASSERT_EQ(run.stops.size(), 1u);
        int best = 0, owned = 0;
        for (int id : MFUtils::getYongyouHero())
            ++owned, best = std::max(best, MFUtils::getHeroPinzhi(id));
        EXPECT_EQ(best, c.best);
        EXPECT_EQ(owned, c.owned);
    }
}

TEST_F(ShippedContent, AStuckPlayerReplaysAWonMissionGateForWhatHisNextStepCosts) {
    struct Case {
        int won, stuck, level;
        int quality, leastLevel; // after the stuck gate
    };
    // Level 1: short of bailey for a level; level 60: at hero 1000's cap, short of the
    // evolution's diamonds. A replayed mission gate pays again (the game grants a win of it again).
    for (const Case c : {Case{101, 180, 1, 1, 5}, Case{110, 40140, 60, 2, 60}}) {
        SCOPED_TRACE("stuck at " + std::to_string(c.stuck) + " at level " + std::to_string(c.level));
        freshSave();
        std::string error;
        ASSERT_TRUE(sim::chooseHero({.id = 1000, .level = c.level}, error)) << error;
        const sim::CampaignRun run = sim::runCampaign(
            gatesOf({c.won, c.stuck}),
            {.profile = "upgrade-when-it-helps", .play = {}, .plays = 1, .seed = 1, .workers = 1});
        ASSERT_EQ(run.stops.size(), 2u);
        ASSERT_TRUE(run.stops[0].cleared);
        EXPECT_EQ(run.stops[0].replays, 0) << "not stuck there";
        EXPECT_FALSE(run.stops[1].cleared);
        EXPECT_GT(run.stops[1].replays, 0);
        EXPECT_LE(run.stops[1].replays, sim::kMostReplays);
        EXPECT_EQ(MFUtils::getHeroPinzhi(1000), c.quality);
        EXPECT_GE(MFUtils::getHeroLv(1000), c.leastLevel);
    }
}

} // namespace
