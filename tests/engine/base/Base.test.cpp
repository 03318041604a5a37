/*
 * Checks reference counting with the autorelease pool, the random streams, the clock and affine
 * transforms. The pool, Random and Clock are shared objects, so tests that fix a seed or switch to
 * virtual time put the normal mode back as their last step; a new test has to do the same.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {
// Counts its living instances, so a test can see exactly when an object is destroyed.
struct Counted : Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};
} // namespace

TEST(Ref, AutoreleasedObjectLivesUntilDrainUnlessRetained) {
    Counted::alive = 0;
    auto* kept = makeAutoreleased<Counted>();
    auto* dropped = makeAutoreleased<Counted>();
    RefPtr<Counted> holder(kept);
    EXPECT_EQ(Counted::alive, 2);
    // Draining drops the pool's own references: the object without another owner dies, the other
    // is left with the holder's single count.
    AutoreleasePool::current().drain();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(holder->referenceCount(), 1u);
    (void)dropped;
    holder.reset();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Random, Lrand48MatchesTheCLibraryForTheSameSeed) {
    for (long seed : {0L, 1L, 12345L, -7L, 1767000000L}) {
        ::srand48(seed);
        // Both generators get the same seed and are then drawn in step, so one extra draw on
        // either side would break the comparison.
        Random::instance().srand48(seed);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(Random::instance().lrand48(), ::lrand48()) << "seed " << seed;
    }
}

TEST(Random, FixedSeedRepeatsBothStreamsAndIgnoresReseeding) {
    auto& r = Random::instance();
    r.fixSeed(42);
    long a1 = r.lrand48();
    uint32_t b1 = r.arc4random();
    r.fixSeed(42);
    r.srand48(999); // game code reseeding from the clock must not break a replay
    EXPECT_EQ(r.lrand48(), a1);
    EXPECT_EQ(r.arc4random(), b1);
    r.unfixSeed();
    // A bound of 0 leaves no valid result and would mean dividing by zero; the answer is 0.
    EXPECT_EQ(r.arc4randomUniform(0), 0u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_LT(r.arc4randomUniform(7), 7u);
}

TEST(Random, RestoredSnapshotRepeatsBothStreams) {
    auto& r = Random::instance();
    r.fixSeed(5);
    // Moves the stream off its seed, so a restore that merely seeded again with 5 would be
    // noticed.
    r.lrand48();
    const Random::Snapshot before = r.snapshot();
    const long a = r.lrand48();
    const uint32_t b = r.arc4random();
    for (int i = 0; i < 10; ++i) // a look-ahead's draws
        r.arc4random();
    r.restore(before);
    EXPECT_EQ(r.lrand48(), a);
    EXPECT_EQ(r.arc4random(), b);
    EXPECT_TRUE(r.isFixed());
    r.unfixSeed();
}

TEST(Clock, RestoredSnapshotTakesBothClocksBack) {
    auto& c = Clock::instance();
    c.useVirtual(50.0);
    c.advance(1.0);
    const Clock::Snapshot before = c.snapshot();
    // Wall time is now 54 and monotonic time 4; restoring must bring back 51 and 1.
    c.advance(3.0);
    c.restore(before);
    EXPECT_DOUBLE_EQ(c.now(), 51.0);
    EXPECT_DOUBLE_EQ(c.monotonic(), 1.0);
    c.useReal();
}

TEST(Clock, VirtualClockMovesOnlyWhenAdvanced) {
    auto& c = Clock::instance();
    c.useVirtual(1000.0);
    EXPECT_DOUBLE_EQ(c.now(), 1000.0);
    EXPECT_DOUBLE_EQ(c.monotonic(), 0.0);
    c.advance(2.5);
    EXPECT_DOUBLE_EQ(c.now(), 1002.5);
    EXPECT_DOUBLE_EQ(c.monotonic(), 2.5);
    c.setVirtualWall(10.0); // the wall clock set back leaves monotonic time alone
    EXPECT_DOUBLE_EQ(c.now(), 10.0);
    EXPECT_DOUBLE_EQ(c.monotonic(), 2.5);
    c.useReal();
}

TEST(AffineTransform, ComposeAndInvertRoundTrip) {
    // The right-hand transform applies first: (1, 1) scales to (2, 3) and then moves to (12, 23).
    // The other order would give (22, 63).
    AffineTransform t = AffineTransform::translation(10, 20) * AffineTransform{2, 0, 0, 3, 0, 0};
    Vec2 p = t.apply({1, 1});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
    Vec2 back = t.inverted().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}
