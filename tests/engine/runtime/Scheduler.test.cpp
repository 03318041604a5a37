/*
 * Drives a Scheduler tick by tick with fixed time steps and checks which callbacks ran, in what
 * order and on which tick. Callbacks are tied to a target: a timer also carries a key, while an
 * update carries a priority. They write to locals through captured references, and the
 * expectations read those after the ticks. The last test goes through the director's scheduler
 * instead, to tie timers to a node's life.
 */
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;
using enginetest::kFrame;

namespace {

struct Target : Ref {};

class SchedulerTest : public EngineTest {
  protected:
    Scheduler scheduler;
    RefPtr<Target> a{new Target}, b{new Target}, c{new Target};

    void SetUp() override {
        EngineTest::SetUp();
        // RefPtr took its own reference; drop the one `new` gave.
        for (Target* t : {a.get(), b.get(), c.get()})
            t->release();
    }
    void ticks(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            scheduler.tick(dt);
    }
    // The ticks (1-based) on which a timer fired.
    std::vector<int> firings(float interval, unsigned repeat, float delay, int tickCount, float dt) {
        std::vector<int> fired;
        int tick = 0;
        // The lambda reads tick by reference, so it records the loop's current count, not the 0 it
        // has here.
        scheduler.schedule(
            a.get(), "t", [&](float) { fired.push_back(tick); }, interval, repeat, delay);
        for (tick = 1; tick <= tickCount; ++tick)
            scheduler.tick(dt);
        // The timer's lambda refers to locals that end with this call, so it must be gone before
        // the return.
        scheduler.unscheduleAll();
        return fired;
    }
};

} // namespace

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling) {
    std::string order;
    scheduler.scheduleUpdate(a.get(), 0, [&](float) { order += 'a'; });
    scheduler.scheduleUpdate(b.get(), -5, [&](float) { order += 'b'; });
    scheduler.scheduleUpdate(c.get(), 0, [&](float) { order += 'c'; });
    ticks(1);
    EXPECT_EQ(order, "bac");
    // Scheduling again replaces the update and moves it behind its new equals.
    scheduler.scheduleUpdate(a.get(), 0, [&](float) { order += 'A'; });
    order.clear();
    ticks(1);
    EXPECT_EQ(order, "bcA");
}

TEST_F(SchedulerTest, IntervalRepeatAndDelayDecideWhenATimerFires) {
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        int ticks;
        float dt;
        std::vector<int> expected;
    };
    // A delay comes before the first firing, and repeat counts the firings after it. With interval
    // 1, repeat 2 and delay 0.5 at 60 fps, the timer fires at tick 30, then 60 ticks apart at 90
    // and 150, then stops. A 0.35 s frame spans three 0.1 s intervals but still gives one firing.
    const Case cases[] = {
        {"every tick", 0, kRepeatForever, 0, 4, kFrame, {1, 2, 3, 4}},
        {"every 2 s at 60 fps", 2, kRepeatForever, 0, 360, kFrame, {120, 240, 360}},
        {"10 s tick", 10, kRepeatForever, 0, 1200, kFrame, {600, 1200}},
        {"once after a delay", 0, 0, 0.5f, 100, kFrame, {30}},
        {"delay then interval, twice more", 1, 2, 0.5f, 400, kFrame, {30, 90, 150}},
        {"repeat 0 runs once", 0.1f, 0, 0, 10, 0.1f, {1}},
        {"a long frame fires once", 0.1f, kRepeatForever, 0, 2, 0.35f, {1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firings(c.interval, c.repeat, c.delay, c.ticks, c.dt), c.expected) << c.what;
}

TEST_F(SchedulerTest, TimersMayUnscheduleThemselvesAndOthersFromInsideACallback) {
    int selfRuns = 0, otherRuns = 0, lateRuns = 0;
    scheduler.schedule(
        a.get(), "self",
        [&](float) {
            ++selfRuns;
            scheduler.unschedule(a.get(), "self");
            // Taken out before its turn in this same tick, so otherRuns stays 0.
            scheduler.unschedule(b.get(), "other");
            // Added now, it starts with the next tick.
            scheduler.schedule(
                c.get(), "late", [&](float) { ++lateRuns; }, 0);
        },
        0);
    scheduler.schedule(
        b.get(), "other", [&](float) { ++otherRuns; }, 0);
    ticks(1);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(otherRuns, 0);
    EXPECT_EQ(lateRuns, 0);
    ticks(2);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(lateRuns, 2);
    EXPECT_EQ(scheduler.timerCount(), 1u);
}

TEST_F(SchedulerTest, ATimerMayReplaceItselfWithANewInterval) {
    std::vector<int> fired;
    int tick = 0;
    std::function<void(float)> body = [&](float) {
        fired.push_back(tick);
        scheduler.schedule(a.get(), "t", body, 0.5f); // the power tick pattern: remove, then schedule afresh
    };
    scheduler.schedule(a.get(), "t", body, 0.1f);
    for (tick = 1; tick <= 12; ++tick)
        scheduler.tick(0.1f);
    // The first firing at 0.1 s swaps in a 0.5 s interval counted from there: five ticks later is
    // 6, then 11.
    EXPECT_EQ(fired, (std::vector<int>{1, 6, 11}));
}

TEST_F(SchedulerTest, PausedTargetsNeitherRunNorAge) {
    int runs = 0;
    scheduler.schedule(
        a.get(), "t", [&](float) { ++runs; }, 1);
    // Half of the 1 s interval passes here. The 20 paused ticks add nothing, so four more reach
    // only 0.9 s and the fifth fires.
    ticks(5, 0.1f);
    scheduler.pauseTarget(a.get());
    EXPECT_TRUE(scheduler.isTargetPaused(a.get()));
    ticks(20, 0.1f);
    EXPECT_EQ(runs, 0);
    scheduler.resumeTarget(a.get());
    ticks(4, 0.1f);
    EXPECT_EQ(runs, 0);
    ticks(1, 0.1f);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, ACallbackMayDropTheLastReferenceToItsTarget) {
    Target* owned = new Target;
    int runs = 0;
    scheduler.schedule(
        owned, "t",
        [&, owned](float) {
            ++runs;
            scheduler.unscheduleAllForTarget(owned);
            owned->release(); // the owner lets go inside its own timer
        },
        0);
    // The timer's callback must remove this update too: had it run even once, runs would pass 1.
    scheduler.scheduleUpdate(owned, 0, [&](float) { ++runs; });
    ticks(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scheduler.updateCount(), 0u);
}

TEST_F(SchedulerTest, NodeTimersGoWithTheNodesDestruction) {
    {
        RefPtr<Node> n(Node::create());
        n->schedule(
            "t", [](float) {}, 1);
        n->scheduleUpdate();
        // The update is counted apart, so one timer is expected, not two.
        EXPECT_EQ(director.scheduler().timerCount(), 1u);
    }
    director.purge(); // drains the pool: the node goes
    EXPECT_EQ(director.scheduler().timerCount(), 0u);
    EXPECT_EQ(director.scheduler().updateCount(), 0u);
}
