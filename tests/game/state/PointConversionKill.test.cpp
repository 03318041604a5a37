#include "game/FreshStore.h"
#include "platform/RecordingHostBridge.h"
#include "shell/MFUtils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kHostTotal = 1'000'000;

// Converts one new host point after another until killed (or until every point is in).
[[noreturn]] void convertForever(int readyPipe) {
    auto bridge = std::make_unique<RecordingHostBridge>();
    RecordingHostBridge* host = bridge.get();
    HostBridge::setInstance(std::move(bridge));
    host->points = MFUtils::getHasChangedPoint();
    for (bool told = false; host->points < kHostTotal;) {
        ++host->points;
        host->calls.clear();
        MFUtils::changePointToZhuangshi();
        if (!told) {
            (void)!write(readyPipe, "x", 1);
            told = true;
        }
    }
    pause();
    _exit(0);
}

// A kill at any moment of a conversion leaves diamonds and the converted total matching, so
// converting the rest afterwards grants every host point exactly once.
TEST(PointConversionKill, LosesNothingAndDoublesNothing) {
    FreshStore fresh;
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            convertForever(ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(round * 1500));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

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
