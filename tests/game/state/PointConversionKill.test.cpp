#include "game/FreshStore.h"
#include "game/KillChild.h"
#include "platform/RecordingHostBridge.h"
#include "shell/MFUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

constexpr int kHostTotal = 1'000'000;

// Converts one new host point after another until killed (or until every point is in).
void convertForever(const std::function<void()>& ready) {
    auto bridge = std::make_unique<RecordingHostBridge>();
    RecordingHostBridge* host = bridge.get();
    HostBridge::setInstance(std::move(bridge));
    host->points = MFUtils::getHasChangedPoint();
    while (host->points < kHostTotal) {
        ++host->points;
        host->calls.clear();
        MFUtils::changePointToZhuangshi();
        ready();
    }
}

// A kill at any moment of a conversion leaves diamonds and the converted total matching, so
// converting the rest afterwards grants every host point exactly once.
TEST(PointConversionKill, LosesNothingAndDoublesNothing) {
    FreshStore fresh;
    for (int round = 0; round < 12; ++round) {
        ASSERT_NO_FATAL_FAILURE(killChildMidway(std::chrono::microseconds(round * 1500), convertForever));

        // The parent is the next start: it opens the store the child left behind.
        EXPECT_EQ(MFUtils::getZhuangshi(), MFUtils::getHasChangedPoint()) << "round " << round;
        engine::KeyValueStore::instance().close();
    }
    auto bridge = std::make_unique<RecordingHostBridge>();
    bridge->points = kHostTotal;
    HostBridge::setInstance(std::move(bridge));
    ASSERT_LT(MFUtils::getHasChangedPoint(), kHostTotal)
        << "the children converted every point; nothing was killed";
    MFUtils::changePointToZhuangshi();
    EXPECT_EQ(MFUtils::getZhuangshi(), kHostTotal);
    EXPECT_EQ(MFUtils::getHasChangedPoint(), kHostTotal);
    HostBridge::setInstance(nullptr);
}

} // namespace
