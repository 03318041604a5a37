/*
 * Runs power regeneration on a virtual clock and checks the points gained while playing, while
 * closed and across dates. A start of the game is simulated by setting the clock and initialising
 * a new MFUserData; the saved values in the store are what links one start to the next. Most tests
 * drive changeTime by hand, and the last one goes through the real scheduler. Results are read
 * back through MFUtils, along with the posted changes and the recorded host calls.
 */
#include "state/MFUserData.h"
#include "HostedState.h"
#include "shell/MFUtils.h"

#include "engine/base/Clock.h"
#include "engine/runtime/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ctime>

namespace {

// Epoch seconds of a local date and time.
double localTime(int year, int month, int day, int hour = 10, int minute = 0, int second = 0) {
    std::tm tm{};
    // The tm structure counts years from 1900 and months from 0. Out-of-range fields are
    // normalised by mktime, which the month-end cases below rely on.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value leaves it to mktime to find out whether summer time applies on that date.
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

class PowerRegeneration : public HostedState {
  protected:
    void TearDown() override {
        HostedState::TearDown();
        // The clock is shared by the whole process, so virtual time must not leak into the next
        // test.
        engine::Clock::instance().useReal();
    }

    // A start of the game at `when`: a new regeneration that runs its start-of-run step.
    engine::RefPtr<MFUserData> startAt(double when) {
        // The clock is set before the object exists, so nothing it does at the start can see the
        // previous time.
        engine::Clock::instance().useVirtual(when);
        engine::RefPtr<MFUserData> data(new MFUserData());
        // The new object starts with one reference and RefPtr adds its own. Releasing the first
        // makes the returned pointer the sole owner.
        data->release();
        data->initData();
        return data;
    }
    void tick(MFUserData& data, int times = 1) {
        for (int i = 0; i < times; ++i) {
            // Time moves first, so the tick sees the moment at its end and stamps that.
            engine::Clock::instance().advance(MFUserData::kTickInterval);
            data.changeTime(MFUserData::kTickInterval);
        }
    }
};

TEST_F(PowerRegeneration, FirstRunRefillsTo20AndPostsNothing) {
    auto data = startAt(localTime(2024, 3, 5));
    EXPECT_EQ(MFUtils::getAixing(), 20);
    // The day stamp is year * 10000 + month * 100 + day: 20240000 + 300 + 5.
    EXPECT_EQ(MFUtils::getLastAddPowerDay(), 20240305);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "loadADD"), 1);
}

TEST_F(PowerRegeneration, OnePointEveryThreeMinutesBelowTheCap) {
    auto data = startAt(localTime(2024, 3, 5));
    MFUtils::setAixing(18);
    // 18 ticks of 10 seconds make exactly 180 seconds, which is not yet enough; the point arrives
    // with the 19th tick, at 190 seconds.
    tick(*data, 18);
    EXPECT_EQ(MFUtils::getAixing(), 18);
    tick(*data);
    EXPECT_EQ(MFUtils::getAixing(), 19);
    // The stamp holds seconds since midnight despite its name: 36000 + 190 = 36190, which is
    // 10:03:10.
    EXPECT_EQ(MFUtils::getLastAddPowerMinite(), 10 * 3600 + 19 * 10);
    EXPECT_EQ(changes, 1);
    tick(*data, 18);
    EXPECT_EQ(MFUtils::getAixing(), 19);
    tick(*data);
    EXPECT_EQ(MFUtils::getAixing(), 20);
    tick(*data, 100);
    EXPECT_EQ(MFUtils::getAixing(), 20) << "regeneration stops at 20";
    EXPECT_EQ(changes, 2);
    // The quit stamp and the host call go on at the cap. 19 + 19 + 100 = 138 ticks have run, and
    // the call made at the start brings the host count to 139.
    EXPECT_EQ(MFUtils::getLastQuitMinite(), 10 * 3600 + 138 * 10);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "loadADD"), 139);
}

TEST_F(PowerRegeneration, TickHoldsPowerBetween1And1000) {
    struct Case {
        int stored, afterTick;
    };
    // Power below 1 is refilled to 20 rather than raised to 1, while power above 1000 is cut to
    // 1000. A change is posted just when the number differs.
    for (Case c : {Case{0, 20}, Case{-7, 20}, Case{1200, 1000}, Case{1000, 1000}, Case{1, 1}}) {
        auto data = startAt(localTime(2024, 3, 5));
        MFUtils::setAixing(c.stored);
        changes = 0;
        tick(*data);
        EXPECT_EQ(MFUtils::getAixing(), c.afterTick) << c.stored;
        EXPECT_EQ(changes, c.stored == c.afterTick ? 0 : 1) << c.stored;
    }
}

TEST_F(PowerRegeneration, OfflineTimeOnTheSameDayIsCredited) {
    struct Case {
        int power, closedSeconds, expected;
    };
    // One point is credited per full 180 seconds: 1000 seconds give 5, and 179 give none. Unlike
    // the tick, this credit may pass 20, as 19 + 20 = 39 shows, but it ends at 1000. Ten hours
    // from 08:00 still fall on the same date.
    for (Case c : {Case{5, 1000, 10}, Case{5, 179, 5}, Case{19, 3600, 39}, Case{990, 36000, 1000},
                   Case{-50, 60, 20}}) {
        double closedAt = localTime(2024, 7, 9, 8);
        auto first = startAt(closedAt);
        MFUtils::setAixing(c.power);
        auto next = startAt(closedAt + c.closedSeconds);
        EXPECT_EQ(MFUtils::getAixing(), c.expected) << c.power << " after " << c.closedSeconds << " s";
    }
}

TEST_F(PowerRegeneration, DamagedSavedTimesStayWithinBounds) {
    struct Case {
        int lastQuit, lastAdd, expected;
    };
    // The quit stamp decides the result. At 08:01 the time of day is 28860, and 28860 - INT_MIN
    // does not fit an int, yet the credit must end at 1000. A stamp in the future gives nothing
    // and takes nothing.
    for (Case c : {Case{INT_MIN, INT_MIN, 1000}, Case{INT_MAX, INT_MAX, 50}, Case{INT_MIN, INT_MAX, 1000}}) {
        double when = localTime(2024, 7, 9, 8);
        auto first = startAt(when);
        MFUtils::setAixing(50);
        MFUtils::setLastQuitMinite(c.lastQuit);
        MFUtils::setLastAddPowerMinite(c.lastAdd);
        auto next = startAt(when + 60);
        EXPECT_EQ(MFUtils::getAixing(), c.expected) << c.lastQuit << " / " << c.lastAdd;
    }
}

TEST_F(PowerRegeneration, FirstStartOfEveryNewDateRefills) {
    struct Case {
        double before, after;
        const char* what;
    };
    // Power is set to 5 before each second start. The midnight pair is 20 seconds apart, too short
    // for any credit, so reaching 20 there has to come from the date. The pair a year apart needs
    // the year in the stamp.
    std::vector<Case> cases = {
        {localTime(2024, 1, 5, 23, 59, 50), localTime(2024, 1, 6, 0, 0, 10), "midnight"},
        {localTime(2024, 12, 31, 10), localTime(2025, 1, 1, 9, 57), "new year"},
        {localTime(2024, 4, 15, 10), localTime(2025, 4, 15, 22), "the same date a year later"},
        {localTime(2024, 2, 28, 10), localTime(2024, 2, 29, 10), "leap day"},
    };
    // Every month end: the last day of the month, then the first of the next.
    for (int month = 1; month <= 12; ++month) {
        double firstOfNext = localTime(month == 12 ? 2024 : 2023, month == 12 ? 1 : month + 1, 1, 9, 57);
        // For December this asks for day 0 of month 13, which mktime turns into 31 December 2023.
        double lastDay = localTime(2023, month + 1, 0, 10); // day 0 is the month's last day
        cases.push_back({lastDay, firstOfNext, "month end"});
    }
    for (const Case& c : cases) {
        auto first = startAt(c.before);
        MFUtils::setAixing(5);
        auto next = startAt(c.after);
        EXPECT_EQ(MFUtils::getAixing(), 20) << c.what << " " << MFUtils::getLastAddPowerDay();
    }
}

// The refill tops up to 20; power bought above it outlives midnight.
TEST_F(PowerRegeneration, ANewDayTopsUpTo20AndKeepsMore) {
    for (int power : {1, 19, 20, 21, 55, 1000}) {
        // The remainder keeps the dates inside January: a power of 19 gives the 24th and the 25th.
        auto first = startAt(localTime(2024, 1, 5 + power % 20, 23, 59, 50));
        MFUtils::setAixing(power);
        auto next = startAt(localTime(2024, 1, 6 + power % 20, 0, 0, 10));
        EXPECT_EQ(MFUtils::getAixing(), std::max(power, 20)) << power;
    }
}

TEST_F(PowerRegeneration, AStampFromTheOldFormatRefillsOnceAfterAnUpdate) {
    // This gives 95, which cannot equal a stamp such as 20240305, so the first start counts as a
    // new day. It then saves the new form, and the start one minute later leaves the 7 alone.
    MFUtils::setLastAddPowerDay(3 * 30 + 5);
    MFUtils::setAixing(5);
    auto first = startAt(localTime(2024, 3, 5, 10));
    EXPECT_EQ(MFUtils::getAixing(), 20);
    MFUtils::setAixing(7);
    auto second = startAt(localTime(2024, 3, 5, 10, 1));
    EXPECT_EQ(MFUtils::getAixing(), 7);
}

TEST_F(PowerRegeneration, AClockSetBackTakesNoPowerAway) {
    for (int power : {100, 20, 5, 1, 1000}) {
        auto first = startAt(localTime(2024, 10, 27, 2, 50));
        MFUtils::setAixing(power);
        tick(*first, 3);
        // The device clock goes back 40 minutes, then the game starts again.
        auto next = startAt(localTime(2024, 10, 27, 2, 10));
        EXPECT_EQ(MFUtils::getAixing(), power);
        engine::Clock::instance().setVirtualWall(localTime(2024, 10, 27, 1, 0));
        // These 30 ticks last 300 seconds, long enough for a point to be earned, so the checks
        // give bounds instead of an exact number.
        tick(*next, 30);
        EXPECT_GE(MFUtils::getAixing(), power) << power;
        EXPECT_LE(MFUtils::getAixing(), 1000) << power;
    }
}

TEST_F(PowerRegeneration, TheSchedulerTicksEveryTenSecondsUntilTheEnd) {
    auto& scheduler = engine::Director::instance().scheduler();
    auto loads = [this] { return std::count(host->calls.begin(), host->calls.end(), "loadADD"); };
    auto data = startAt(localTime(2024, 3, 5));
    data->initData(); // a second start replaces the tick instead of adding one
    ASSERT_EQ(scheduler.timerCount(), 1u);
    host->calls.clear();
    // Zero makes the tick visible, since a real one refills it to 20.
    MFUtils::setAixing(0);
    // Two steps of 5 seconds add up to one interval, so the tick must come with the second step
    // and not before.
    scheduler.tick(5);
    EXPECT_EQ(loads(), 0);
    scheduler.tick(5);
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(MFUtils::getAixing(), 20) << "the scheduled tick is the real one";
    for (int i = 0; i < 30; ++i)
        scheduler.tick(MFUserData::kTickInterval);
    EXPECT_EQ(loads(), 31);
    data.reset();
    EXPECT_EQ(scheduler.timerCount(), 0u) << "a regeneration that is gone leaves no tick behind";
}

} // namespace
