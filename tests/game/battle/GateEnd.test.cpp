/*
 * Checks what the end of a gate does: who has won, how many stars the remaining life earns, what
 * is saved and which notifications go out. The fixture writes small tables for gates, sea gates
 * and missions, fixes time and seed, and counts the posted notifications by name. Most tests go
 * through finish, which saves the result first and then announces it; tests for repeated wins or a
 * failed save call it again on the same store. The rules for winning and for stars are tested
 * without the fixture.
 */
#include "battle/GateEnd.h"

#include "../ConfFiles.h"
#include "../FreshStore.h"
#include "StoreCommits.h"
#include "data/MFGateConfList.h"
#include "data/MFMissionConfList.h"
#include "shell/MFUtils.h"
#include "state/MFUserData.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NotificationCenter.h"

#include <gtest/gtest.h>

#include <map>

using battle::GateEndInput;
using battle::GateResult;

namespace {

// Mission 1 holds gates 101 and 102, mission 2 gates 103 and 104; the sea has 40001 and 40002.
constexpr const char* kGates = R"({"gates": [
  {"ID": 101, "belongMissionId": 1, "addBeili": 100, "addZhuanshi": 5, "awardDaojuId": 6001, "awardDaojuNum": 2},
  {"ID": 102, "belongMissionId": 1, "addBeili": 120, "addZhuanshi": 6},
  {"ID": 103, "belongMissionId": 2, "addBeili": 130},
  {"ID": 104, "belongMissionId": 2, "addBeili": 140}]})";
// Gate 40002 has no awards; it is there so that a win at 40001 has a next sea gate to open.
constexpr const char* kSea = R"({"gates": [
  {"ID": 40001, "gateType": 2, "addBeili": 50, "addZhuanshi": 7, "awardDaojuId": 6000, "awardDaojuNum": 3},
  {"ID": 40002, "gateType": 2}]})";
constexpr const char* kMissions = R"({"missions": [
  {"ID": 1, "NAME": "一", "ENNAME": "One", "COPIES": [101, 102]},
  {"ID": 2, "NAME": "二", "ENNAME": "Two", "COPIES": [103, 104]}]})";

// The defaults leave 80 percent of the life, enough for three stars. Goals, ice and insect keep
// the defaults of GateEndInput, which count as cleared.
GateEndInput won(int life = 800, int maxLife = 1000) {
    GateEndInput input;
    input.heroWon = true;
    input.heroLife = life;
    input.heroMaxLife = maxLife;
    return input;
}

class GateEnd : public ::testing::Test {
  protected:
    // Declared first because files needs its directory when it is built.
    FreshStore store;
    ConfFiles files{store.directory()};
    std::map<std::string, int> posted;

    void SetUp() override {
        engine::Director::instance().configure({});
        engine::Clock::instance().useVirtual(1'700'000'000.0);
        engine::Random::instance().fixSeed(5);
        files.write("conf/gate.txt", kGates);
        files.write("conf/MaoxianGate.txt", kSea);
        files.write("conf/mission.txt", kMissions);
        // The power's start of the day writes its refill; it belongs to no gate.
        MFUserData::getInstance()->setPower(5);
        auto& notes = engine::NotificationCenter::instance();
        // The observers are registered after the setup has written its data, so posted counts what
        // the test itself causes. The callbacks capture this, so TearDown has to remove them
        // before the fixture is gone.
        for (const char* name : {"GATE_DATA_CHANGE", "GATE_GATE_DATA_NEW", "GATE_GATE_MAOXIAN_DATA_NEW"})
            notes.addObserver(this, name, [this, name] { ++posted[name]; });
    }
    void TearDown() override {
        engine::NotificationCenter::instance().removeAllObservers(this);
        engine::Director::instance().purge();
        engine::Random::instance().unfixSeed();
        engine::Clock::instance().useReal();
    }

    // The id must be in one of the tables above, since the result of the lookup is dereferenced
    // directly.
    const MFGateConf& gate(int id) const { return *MFGateConfList::getCopyConfByID(id); }
    // Keeps the order of the two steps: finishGate decides and saves, announceGateEnd posts
    // according to the result. A test that calls finishGate alone posts nothing.
    GateResult finish(int id, const GateEndInput& input) {
        GateResult result = battle::finishGate(gate(id), input);
        battle::announceGateEnd(result);
        return result;
    }
};

} // namespace

TEST(GateEndRules, WinNeedsTheBossDeadEveryGoalNoIceAndNoInsect) {
    // Starts with a clean win and then breaks one condition at a time. The last case has -3 goals
    // left: more than was asked for still counts as done.
    struct Case {
        bool heroWon;
        int goalsLeft, iceLeft;
        bool insectLeft, expected;
    } cases[] = {
        {true, 0, 0, false, true},  {false, 0, 0, false, false}, {true, 1, 0, false, false},
        {true, 0, 1, false, false}, {true, 0, 0, true, false},   {true, -3, 0, false, true},
    };
    for (const Case& c : cases) {
        GateEndInput input;
        input.heroWon = c.heroWon;
        input.goalsLeft = c.goalsLeft;
        input.iceLeft = c.iceLeft;
        input.insectLeft = c.insectLeft;
        EXPECT_EQ(battle::isGateWon(input), c.expected)
            << c.heroWon << " " << c.goalsLeft << " " << c.iceLeft << " " << c.insectLeft;
    }
}

TEST(GateEndRules, StarsByRemainingLife) {
    // The cases sit on the borders: 309 of 1000 earns one star and 310 two, 699 still two and 700
    // three. A maximum of 0 or less gives one star. The last case is about 95 percent, with
    // numbers whose hundredfold does not fit in an int.
    struct Case {
        int life, maxLife, stars;
    } cases[] = {
        {300, 1000, 1}, {309, 1000, 1},  {310, 1000, 2}, {699, 1000, 2}, {700, 1000, 3},
        {750, 1000, 3}, {1000, 1000, 3}, {5, 0, 1},      {5, -4, 1},     {2'000'000'000, 2'100'000'000, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(battle::starsForLife(c.life, c.maxLife), c.stars) << c.life << "/" << c.maxLife;
}

TEST_F(GateEnd, MissionWinSpendsPowerSavesStarsRewardsAndOpensTheNextGate) {
    const GateResult result = finish(101, won(750));
    EXPECT_TRUE(result.won());
    EXPECT_EQ(result.stars, 3);
    // No stars were saved for this gate, so all three are new.
    EXPECT_EQ(result.addStar, 3);
    EXPECT_EQ(MFUserData::getInstance()->getPower(), 4);
    EXPECT_EQ(MFUtils::getGateStar(101), 3);
    EXPECT_EQ(MFUtils::getBeili(), 100);
    EXPECT_EQ(result.bailey, 100);
    // The diamonds are drawn: the win brings either none or the gate's 5. The balance is therefore
    // compared with the result and not with a fixed number.
    EXPECT_TRUE(result.diamonds == 0 || result.diamonds == 5);
    EXPECT_EQ(MFUtils::getZhuangshi(), result.diamonds);
    // The item award is saved with the rest, not left to the result box.
    EXPECT_EQ(MFUtils::getDaojuNum(6001), 2);
    EXPECT_EQ(result.itemId, 6001);
    EXPECT_EQ(result.itemNum, 2);
    EXPECT_TRUE(MFUtils::getGateIsOpen(102));
    // Gate 102 belongs to the same mission as 101, so the next gate opens without a new mission,
    // and GATE_GATE_DATA_NEW is not posted.
    EXPECT_FALSE(result.newMissionOpened);
    EXPECT_EQ(posted["GATE_DATA_CHANGE"], 1);
    EXPECT_EQ(posted["GATE_GATE_DATA_NEW"], 0);
}

TEST_F(GateEnd, DiamondsComeWithHalfTheWins) {
    int withDiamonds = 0;
    for (int i = 0; i < 40; ++i) {
        const GateResult result = battle::finishGate(gate(102), won());
        ASSERT_TRUE(result.diamonds == 0 || result.diamonds == 6);
        withDiamonds += result.diamonds != 0;
    }
    // With even chances about 20 of 40 wins bring diamonds. The wide bounds, 6 to 34, reject a
    // draw that nearly always or nearly never pays, without depending on the exact sequence.
    EXPECT_GT(withDiamonds, 5);
    EXPECT_LT(withDiamonds, 35);
}

TEST_F(GateEnd, FewerStarsThanSavedKeepTheSavedStars) {
    MFUtils::setGateStar(101, 3);
    // 300 of 1000 life is worth one star. The result reports it as earned, but the better saved
    // value must not be overwritten.
    const GateResult result = finish(101, won(300));
    EXPECT_EQ(result.stars, 1);
    EXPECT_EQ(MFUtils::getGateStar(101), 3);
}

TEST_F(GateEnd, LastGateOfAMissionOpensTheNextMissionOnce) {
    // Gate 103 exists but belongs to the next mission: it opens with that mission.
    GateResult first = finish(102, won());
    EXPECT_TRUE(first.newMissionOpened);
    EXPECT_TRUE(MFUtils::getMissionIsOpen(2));
    EXPECT_TRUE(MFUtils::getGateIsOpen(103));
    EXPECT_EQ(posted["GATE_GATE_DATA_NEW"], 1);

    // The mission is open already, so the second win reports no new one. Its data change is still
    // posted, which brings that count to 2.
    GateResult again = finish(102, won());
    EXPECT_FALSE(again.newMissionOpened);
    EXPECT_EQ(posted["GATE_GATE_DATA_NEW"], 1);
    EXPECT_EQ(posted["GATE_DATA_CHANGE"], 2);
}

TEST_F(GateEnd, LastGateOfTheLastMissionOpensNothing) {
    // The tables hold neither a mission 3 nor a gate 105, so the search for a successor has to end
    // without opening anything.
    const GateResult result = finish(104, won());
    EXPECT_TRUE(result.won());
    EXPECT_FALSE(result.newMissionOpened);
    EXPECT_FALSE(MFUtils::getMissionIsOpen(3));
    EXPECT_FALSE(MFUtils::getGateIsOpen(105));
}

TEST_F(GateEnd, AdventureGatePaysOnceAndOpensTheNextSeaGate) {
    const GateResult first = finish(40001, won(500));
    EXPECT_EQ(first.stars, 2);
    EXPECT_EQ(first.addStar, 0);
    EXPECT_EQ(first.bailey, 50);
    // Unlike at a mission gate, the diamonds are not left to chance here: the first win pays all
    // 7.
    EXPECT_EQ(first.diamonds, 7);
    EXPECT_EQ(MFUtils::getBeili(), 50);
    EXPECT_EQ(MFUtils::getZhuangshi(), 7);
    EXPECT_EQ(MFUtils::getDaojuNum(6000), 3);
    EXPECT_TRUE(MFUtils::getMaoxianGatehasAward(40001));
    EXPECT_TRUE(MFUtils::getMaoxianGateOpen(40002));
    EXPECT_EQ(posted["GATE_GATE_MAOXIAN_DATA_NEW"], 1);
    // Neither stars nor power belong to the sea.
    EXPECT_EQ(MFUtils::getGateStar(40001), 0);
    EXPECT_EQ(MFUserData::getInstance()->getPower(), 5);

    // The second win finds the award marked as taken. It pays nothing and does not announce the
    // next sea gate again, though the general data change is posted once more.
    const GateResult again = finish(40001, won(500));
    EXPECT_EQ(again.bailey + again.diamonds + again.itemId + again.itemNum, 0);
    EXPECT_EQ(MFUtils::getBeili(), 50);
    EXPECT_EQ(MFUtils::getZhuangshi(), 7);
    EXPECT_EQ(MFUtils::getDaojuNum(6000), 3);
    EXPECT_EQ(posted["GATE_GATE_MAOXIAN_DATA_NEW"], 1);
    EXPECT_EQ(posted["GATE_DATA_CHANGE"], 2);
}

TEST_F(GateEnd, LossSavesAndPostsNothing) {
    MFUtils::setGateStar(101, 1);
    // Read after the star has been saved, so that this write is not taken for one of the loss.
    const int commits = battletest::storeCommits(store.file());
    GateEndInput input = won();
    input.goalsLeft = 1; // the boss died with a goal still open
    const GateResult result = finish(101, input);
    EXPECT_FALSE(result.won());
    EXPECT_EQ(result.kind, GateResult::kLost);
    // A lost result still carries figures for display: 2 stars, although 800 of 1000 life would
    // earn 3 in a win, and the gate's 100 and 5. None of it is credited, as the unchanged commit
    // count shows.
    EXPECT_EQ(result.stars, 2);
    EXPECT_EQ(result.bailey, 100);
    EXPECT_EQ(result.diamonds, 5);
    EXPECT_EQ(result.itemId, 0);
    EXPECT_EQ(battletest::storeCommits(store.file()), commits);
    EXPECT_EQ(MFUserData::getInstance()->getPower(), 5);
    EXPECT_EQ(MFUtils::getGateStar(101), 1);
    EXPECT_TRUE(posted.empty() || posted["GATE_DATA_CHANGE"] == 0);
}

TEST_F(GateEnd, AWinIsOneCommit) {
    // Covers three kinds of win: one that opens the next gate, one that opens a mission and one at
    // sea. Power, stars, rewards and openings must share one batch, or a failure between two
    // commits would leave half a win saved.
    for (int id : {101, 102, 40001}) {
        const int before = battletest::storeCommits(store.file());
        ASSERT_GT(before, 0) << "the store logs its commits";
        finish(id, won());
        EXPECT_EQ(battletest::storeCommits(store.file()) - before, 1) << "gate " << id;
    }
}

TEST_F(GateEnd, AwardThatIsNoGainCreditsNothing) {
    files.write("conf/gate.txt", R"({"gates": [{"ID": 101, "belongMissionId": 1, "awardDaojuId": 6002,
        "awardDaojuNum": -5}]})");
    // Reads the table again, so that gate(101) below carries the negative award just written.
    MFGateConfList::getInstance()->initCopyInfo(1);
    // Starts from 4 items: adding the -5 would leave -1, so an unchanged 4 shows that the award
    // was skipped and not merely held at 0.
    MFUtils::setDaojuNum(6002, 4);
    const GateResult result = finish(101, won());
    EXPECT_EQ(MFUtils::getDaojuNum(6002), 4);
    EXPECT_EQ(result.itemId, 0);
    EXPECT_EQ(result.itemNum, 0);
}

namespace {

// A mission without gates is opened by the win before it, and no gate is opened for it.
TEST_F(GateEnd, TheLastGateOpensAMissionWithoutGatesAndNoGate) {
    files.write("conf/mission.txt", R"({"missions": [
      {"ID": 1, "NAME": "一", "ENNAME": "One", "COPIES": [101, 102]},
      {"ID": 2, "NAME": "二", "ENNAME": "Two", "COPIES": []}]})");
    MFMissionConfList::getInstance()->initMissionInfo();
    // Makes sure the rewritten table was loaded; with the old one, gate 103 would open rightly and
    // the test would say nothing.
    ASSERT_TRUE(MFMissionConfList::getInstance()->getMissionConfByID(2)->m_copies.empty());
    const GateResult result = finish(102, won());
    EXPECT_TRUE(result.newMissionOpened);
    EXPECT_TRUE(MFUtils::getMissionIsOpen(2));
    // The gate table still assigns 103 to mission 2, but the mission's own list is empty, and that
    // list decides which gate opens.
    EXPECT_FALSE(MFUtils::getGateIsOpen(103)) << "the gate table's next gate is no gate of mission 2";
    EXPECT_EQ(posted["GATE_GATE_DATA_NEW"], 1);
}

// Another connection holds the write lock: the win's batch is rolled back, so the result shows
// no reward, nothing is posted, and the store is as it was.
TEST_F(GateEnd, AWinTheStoreRollsBackShowsNothingGainedAndPostsNothing) {
    MFUtils::setGateStar(101, 1);
    engine::KeyValueStore other;
    ASSERT_TRUE(other.open(store.file()));
    GateResult result;
    ASSERT_TRUE(other.transaction([&] {
        // This write comes before finish on purpose: it makes the other connection hold the write
        // lock while the win tries to save.
        other.setInt("held_by_another", 1);
        result = finish(101, won());
    }));
    // won() tells how the battle ended and saved whether the store kept it, so a win that was
    // rolled back is true for the first and false for the second.
    EXPECT_TRUE(result.won());
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.addStar, 0);
    EXPECT_EQ(result.bailey, 0);
    EXPECT_EQ(result.diamonds, 0);
    EXPECT_EQ(result.itemId, 0);
    EXPECT_FALSE(result.newMissionOpened);
    // announceGateEnd was called here as well, through finish, and has to stay silent for a result
    // that was not saved.
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(MFUtils::getGateStar(101), 1);
    EXPECT_EQ(MFUtils::getBeili(), 0);
    // Power is read through MFUserData and not straight from the store, so the value seen there
    // must be back at 5 too.
    EXPECT_EQ(MFUserData::getInstance()->getPower(), 5);
    EXPECT_FALSE(MFUtils::getGateIsOpen(102));

    const GateResult kept = finish(101, won()); // the lock is gone: the same win is saved
    EXPECT_TRUE(kept.saved);
    EXPECT_EQ(MFUtils::getBeili(), 100);
}

} // namespace
