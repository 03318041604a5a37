/*
 * Checks the saved values behind MFUtils: their keys, defaults and limits, and how host points
 * become diamonds. Two tables pair each stored key with its getter and setter, so the same loops
 * cover defaults, single writes and a restart in another process. Raw reads from the store stand
 * beside the accessors, because a getter and setter sharing a wrong key would still agree with
 * each other. The later tests cover rules that go beyond one key, such as hero ownership,
 * additions and conversion.
 */
#include "HostedState.h"
#include "game/ConfFiles.h"
#include "game/FreshStore.h"
#include "shell/MFUtils.h"

#include "engine/services/KeyValueStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

engine::KeyValueStore& store() {
    return engine::KeyValueStore::instance();
}

// One saved number: its key as stored, its default and its accessors.
struct IntEntry {
    const char* key;
    // The value read while the key is absent; it is not zero for power (10) and for a hero's level
    // (1).
    int fallback;
    std::function<int()> get;
    std::function<void(int)> set;
};

const std::vector<IntEntry>& intEntries() {
    static const std::vector<IntEntry> entries = {
        {"user_aixing", 10, [] { return MFUtils::getAixing(); }, [](int v) { MFUtils::setAixing(v); }},
        {"user_zhuanshi", 0, [] { return MFUtils::getZhuangshi(); }, [](int v) { MFUtils::setZhuangshi(v); }},
        {"user_beili", 0, [] { return MFUtils::getBeili(); }, [](int v) { MFUtils::setBeili(v); }},
        {"hasChangedPoint_1", 0, [] { return MFUtils::getHasChangedPoint(); },
         [](int v) { MFUtils::setHasChangedPoint(v); }},
        {"user_lastAddMinite", 0, [] { return MFUtils::getLastAddPowerMinite(); },
         [](int v) { MFUtils::setLastAddPowerMinite(v); }},
        {"user_lastQuitMinite", 0, [] { return MFUtils::getLastQuitMinite(); },
         [](int v) { MFUtils::setLastQuitMinite(v); }},
        {"user_lastAddDay", 0, [] { return MFUtils::getLastAddPowerDay(); },
         [](int v) { MFUtils::setLastAddPowerDay(v); }},
        {"hero_lv_1004", 1, [] { return MFUtils::getHeroLv(1004); },
         [](int v) { MFUtils::setHeroLv(1004, v); }},
        {"daoju_confId_6002", 0, [] { return MFUtils::getDaojuNum(6002); },
         [](int v) { MFUtils::setDaojuNum(6002, v); }},
        {"mission_copy_star_0", 0, [] { return MFUtils::getGateStar(0); },
         [](int v) { MFUtils::setGateStar(0, v); }},
    };
    return entries;
}

// One saved flag. Setters that can only switch on pass `true` whatever they are given.
struct BoolEntry {
    const char* key;
    std::function<bool()> get;
    std::function<void(bool)> set;
    // When true, the setter ignores its argument, so a call with false must leave the flag on.
    bool onlyOn;
};

const std::vector<BoolEntry>& boolEntries() {
    static const std::vector<BoolEntry> entries = {
        {"hero_yongyou_1007", [] { return MFUtils::getYongyouHero(1007); },
         [](bool) { MFUtils::setyongyouHero(1007); }, true},
        {"mission_open_0", [] { return MFUtils::getMissionIsOpen(0); },
         [](bool) { MFUtils::setMissionOpen(0); }, true},
        {"mission_copy_open_0", [] { return MFUtils::getGateIsOpen(0); },
         [](bool) { MFUtils::setGateOpen(0); }, true},
        {"maoxian_gate_40003", [] { return MFUtils::getMaoxianGateOpen(40003); },
         [](bool v) { MFUtils::setMaoxianGateOpen(40003, v); }, false},
        {"maoxian_gate_award_40003", [] { return MFUtils::getMaoxianGatehasAward(40003); },
         [](bool v) { MFUtils::setMaoxianGateAward(40003, v); }, false},
        {"lingqv_5", [] { return MFUtils::getLingqvById(5); }, [](bool) { MFUtils::setLingqvById(5); }, true},
        {"msg_Id_1", [] { return MFUtils::getMsgRead(1); }, [](bool v) { MFUtils::setMsgRead(1, v); }, false},
        {"OpenZhaomu", [] { return MFUtils::getZhaomu(); }, [](bool v) { MFUtils::setZhaomu(v); }, false},
        {"OpenChuanyuan", [] { return MFUtils::getOpenChuanyuan(); },
         [](bool v) { MFUtils::setOpenChuanyuan(v); }, false},
    };
    return entries;
}

class SavedState : public ::testing::Test {
  protected:
    FreshStore fresh;
};

TEST_F(SavedState, FreshStoreReadsTheDefaults) {
    for (const auto& entry : intEntries())
        EXPECT_EQ(entry.get(), entry.fallback) << entry.key;
    for (const auto& entry : boolEntries())
        EXPECT_FALSE(entry.get()) << entry.key;
    // Hero 1000 counts as owned without anything being saved for it.
    EXPECT_TRUE(MFUtils::getYongyouHero(1000));
    EXPECT_EQ(MFUtils::getYongyouHero(), std::vector<int>{1000});
}

TEST_F(SavedState, EveryAccessorWritesItsOwnKey) {
    for (const auto& entry : intEntries()) {
        // The extremes show that the plain setters store numbers as given, without holding them to
        // a range.
        for (int value : {INT_MIN, -3, 0, 77, INT_MAX}) {
            entry.set(value);
            // 12345 is not among the values written, so a setter that used another key would show
            // up here.
            EXPECT_EQ(store().getInt(entry.key, 12345), value) << entry.key;
            EXPECT_EQ(entry.get(), value) << entry.key;
        }
    }
    for (const auto& entry : boolEntries()) {
        entry.set(true);
        EXPECT_TRUE(store().getBool(entry.key, false)) << entry.key;
        EXPECT_TRUE(entry.get()) << entry.key;
        entry.set(false);
        // After a call with false, an ordinary flag reads false and a switch-on flag still reads
        // true, which is exactly the value of onlyOn.
        EXPECT_EQ(store().getBool(entry.key, false), entry.onlyOn) << entry.key;
        EXPECT_EQ(entry.get(), entry.onlyOn) << entry.key;
    }
}

TEST_F(SavedState, ValuesSurviveARestartOfTheProcess) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (const auto& entry : intEntries())
            entry.set(entry.fallback + 41);
        for (const auto& entry : boolEntries())
            entry.set(true);
        // The child must not return into the test runner. Ending it with _exit also skips
        // destructors and exit handlers, so the fixture it shares with the parent is not torn down
        // in the child.
        _exit(0);
    }
    int status = 0;
    // The parent waits before it reads, so the writes are finished, and it checks the exit status
    // so that a crashed child is not taken for a restart.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const auto& entry : intEntries())
        EXPECT_EQ(entry.get(), entry.fallback + 41) << entry.key;
    for (const auto& entry : boolEntries())
        EXPECT_TRUE(entry.get()) << entry.key;
}

TEST_F(SavedState, OwnedHeroesAreListedInOrderWithHero1000First) {
    for (int hero : {1019, 1003, 1020, 999})
        MFUtils::setyongyouHero(hero);
    // The list is ascending whatever the order of the calls. 999 and 1020 fall outside the listed
    // range, although 1020 is still reported as owned when asked for by id.
    EXPECT_EQ(MFUtils::getYongyouHero(), (std::vector<int>{1000, 1003, 1019}));
    EXPECT_TRUE(MFUtils::getYongyouHero(1020));
}

TEST_F(SavedState, OnlyAnOwnedHeroWithARecordFights) {
    ConfFiles conf(fresh.directory());
    // Three conditions are separated here: 1003 is owned and has a record, 1004 has a record but
    // is not owned, and 1500 is owned but has no record. The last two fall back to 1000.
    conf.write("conf/hero.txt", R"({"heros": [{"ID": 1000}, {"ID": 1003}, {"ID": 1004}]})");
    EXPECT_EQ(MFUtils::getFightHero(), 1000) << "never chosen";
    MFUtils::setyongyouHero(1003);
    MFUtils::setyongyouHero(1500);
    struct Case {
        int saved, fights;
    };
    for (Case c : {Case{1003, 1003}, Case{1004, 1000}, Case{1500, 1000}, Case{-1, 1000}, Case{1000, 1000}}) {
        MFUtils::setFightHero(c.saved);
        EXPECT_EQ(MFUtils::getFightHero(), c.fights) << c.saved;
        // The fallback applies on reading and is not written back, so the saved number is
        // unchanged.
        EXPECT_EQ(store().getInt("current_fight_hero", 0), c.saved) << "the saved choice stays";
    }
}

TEST_F(SavedState, AdditionsHoldWithinTheIntRange) {
    struct Case {
        int balance, delta, expected;
    };
    const Case cases[] = {
        {5, 3, 8}, {100, INT_MAX, INT_MAX}, {INT_MAX, 1, INT_MAX}, {-5, INT_MIN, INT_MIN}, {10, -25, -15},
    };
    const std::vector<std::pair<std::function<void(int)>, std::function<int(int)>>> additions = {
        {[](int v) { MFUtils::setZhuangshi(v); }, [](int d) { return MFUtils::addZhuangshi(d); }},
        {[](int v) { MFUtils::setBeili(v); }, [](int d) { return MFUtils::addBeili(d); }},
        {[](int v) { MFUtils::setAixing(v); }, [](int d) { return MFUtils::addAixing(d); }},
        {[](int v) { MFUtils::setDaojuNum(6001, v); }, [](int d) { return MFUtils::addDaojuNum(6001, d); }},
    };
    for (const auto& [set, add] : additions) {
        for (const Case& c : cases) {
            set(c.balance);
            EXPECT_EQ(add(c.delta), c.expected) << c.balance << " + " << c.delta;
        }
    }
    // The last row ran with this item, so reading -15 back shows that the sum was saved as well as
    // returned.
    EXPECT_EQ(MFUtils::getDaojuNum(6001), -15);
}

class PointConversion : public HostedState {};

TEST_F(PointConversion, TurnsNewHostPointsIntoDiamondsOnce) {
    struct Case {
        int hostTotal, converted, diamonds;
        int expectedDiamonds, expectedConverted, expectedChanges;
    };
    const Case cases[] = {
        {30, 25, 0, 5, 30, 1},
        {20, 25, 7, 7, 25, 0},
        {25, 25, 7, 7, 25, 0},
        {INT_MAX, 0, 100, INT_MAX, INT_MAX, 1},
        {INT_MAX, -100, 0, INT_MAX, INT_MAX, 1},
    };
    for (const Case& c : cases) {
        host->points = c.hostTotal;
        MFUtils::setHasChangedPoint(c.converted);
        MFUtils::setZhuangshi(c.diamonds);
        changes = 0;
        MFUtils::changePointToZhuangshi();
        // The second call finds the converted total level with the host's, so it must add no
        // diamonds and post no further change.
        MFUtils::changePointToZhuangshi();
        EXPECT_EQ(MFUtils::getZhuangshi(), c.expectedDiamonds) << c.hostTotal << "/" << c.converted;
        EXPECT_EQ(MFUtils::getHasChangedPoint(), c.expectedConverted) << c.hostTotal << "/" << c.converted;
        EXPECT_EQ(changes, c.expectedChanges) << c.hostTotal << "/" << c.converted;
    }
}

} // namespace
