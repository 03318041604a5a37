#include "game/FreshStore.h"
#include "game/KillChild.h"
#include "platform/RecordingHostBridge.h"
#include "shell/MFUtils.h"
#include "state/MFUserData.h"

#include "engine/base/Clock.h"
#include "engine/services/KeyValueStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr int kSecondsPerPoint = 180;
constexpr const char* kDayKey = "kill_test_day"; // the day the power was last spent, written by the test

// Epoch seconds of local midnight on 5 March 2024.
double firstMidnight() {
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

// The stamp the power writes for day `day` after the first midnight (noon, away from any clock change).
int stampOfDay(int day) {
    engine::Clock::instance().useVirtual(firstMidnight() + day * 86400.0 + 12 * 3600);
    const int stamp = MFUserData::dayStamp();
    engine::Clock::instance().useReal();
    return stamp;
}

void installHost() {
    HostBridge::setInstance(std::make_unique<RecordingHostBridge>());
}

// Day after day: the power is spent down to 3, then the game starts on the next day.
void startEveryDay(const std::function<void()>& ready) {
    installHost();
    engine::RefPtr<MFUserData> power(new MFUserData());
    power->release();
    for (int day = engine::KeyValueStore::instance().getInt(kDayKey) + 1; day < 20000; ++day) {
        engine::Clock::instance().useVirtual(firstMidnight() + day * 86400.0 + 12 * 3600);
        if (!engine::KeyValueStore::instance().transaction([&] {
                MFUtils::setAixing(3);
                engine::KeyValueStore::instance().setInt(kDayKey, day);
            }))
            return;
        power->initData();
        ready();
    }
}

// A kill at any moment of a day's first start keeps the stamp and the refill together: a day
// that is stamped has its refill.
TEST(PowerKill, ANewDayNeverLosesItsRefill) {
    FreshStore fresh;
    for (int round = 0; round < 12; ++round) {
        ASSERT_NO_FATAL_FAILURE(killChildMidway(std::chrono::microseconds(round * 1500), startEveryDay));
        const int day = engine::KeyValueStore::instance().getInt(kDayKey);
        if (MFUtils::getLastAddPowerDay() == stampOfDay(day))
            EXPECT_GE(MFUtils::getAixing(), 20) << "round " << round << ", day " << day;
        else
            EXPECT_EQ(MFUtils::getAixing(), 3) << "round " << round << ", day " << day;
        engine::KeyValueStore::instance().close();
    }
    EXPECT_GT(engine::KeyValueStore::instance().getInt(kDayKey), 12) << "the children started a few days";
}

// On one day, one start every three minutes: each start credits the one point the game was
// closed for, and records the time it counted to.
void startEveryThreeMinutes(const std::function<void()>& ready) {
    installHost();
    engine::RefPtr<MFUserData> power(new MFUserData());
    power->release();
    for (int at = MFUtils::getLastQuitMinite() + kSecondsPerPoint; at < 86400 - kSecondsPerPoint;
         at += kSecondsPerPoint) {
        engine::Clock::instance().useVirtual(firstMidnight() + at);
        power->initData();
        ready();
    }
}

// A kill at any moment of a start credits the offline time once: the power gained always
// matches the time the power was counted to.
TEST(PowerKill, OfflineTimeIsCreditedOnce) {
    FreshStore fresh;
    const int startPower = 100, startTime = 60;
    MFUtils::setLastAddPowerDay(stampOfDay(0));
    MFUtils::setLastQuitMinite(startTime);
    MFUtils::setAixing(startPower);
    engine::KeyValueStore::instance().close();
    for (int round = 0; round < 12; ++round) {
        ASSERT_NO_FATAL_FAILURE(
            killChildMidway(std::chrono::microseconds(round * 1500), startEveryThreeMinutes));
        const int counted = (MFUtils::getLastQuitMinite() - startTime) / kSecondsPerPoint;
        EXPECT_EQ(MFUtils::getAixing() - startPower, counted) << "round " << round;
        EXPECT_EQ(MFUtils::getLastAddPowerDay(), stampOfDay(0));
        engine::KeyValueStore::instance().close();
    }
    EXPECT_GT(MFUtils::getAixing(), startPower + 12) << "the children started a few times";
}

} // namespace
