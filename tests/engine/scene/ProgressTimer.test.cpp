/*
 * Checks which part of a picture a bar-shaped progress timer shows, and which texture columns it
 * takes for it. The tests build a bar over a 200 x 20 picture, set a percentage and read the
 * resulting quad in the timer's own coordinates. At zero there is no quad at all, so callers must
 * test for it before using it.
 */
#include "engine/scene/ProgressTimer.h"

#include "engine/scene/SceneTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

class ProgressTimerTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        writeSolid("img/bar.png", 200, 20);
    }
    // The midpoint says from which end the bar grows, the rate along which axis: (1, 0) changes
    // its width, (0, 1) its height. The picture is flipped before the timer is made from it.
    ProgressTimer* bar(Vec2 midpoint, Vec2 rate, bool mirrored = false) {
        Sprite* picture = Sprite::create("img/bar.png");
        picture->setFlipX(mirrored);
        ProgressTimer* timer = ProgressTimer::create(picture);
        timer->setMidpoint(midpoint);
        timer->setBarChangeRate(rate);
        return timer;
    }
};

TEST_F(ProgressTimerTest, BarShowsThePercentageFromTheMidpoint) {
    struct Case {
        Vec2 midpoint, rate;
        bool mirrored;
        float percent;
        Rect visible;   // design units
        float blU, brU; // texture columns at the left and right ends
    } cases[] = {
        {{0, 0}, {1, 0}, false, 50, {0, 0, 100, 20}, 0, 0.5f},
        {{0, 0}, {1, 0}, false, 100, {0, 0, 200, 20}, 0, 1},
        {{0, 0}, {1, 0}, false, 25, {0, 0, 50, 20}, 0, 0.25f},
        {{1, 0}, {1, 0}, false, 50, {100, 0, 100, 20}, 0.5f, 1},
        {{1, 0}, {1, 0}, true, 50, {100, 0, 100, 20}, 0.5f, 0}, // mirrored: the right half shows the left of
                                                                // the picture
        {{0, 0}, {0, 1}, false, 50, {0, 0, 200, 10}, 0, 1},
    };
    // From midpoint (1, 0), half of 200 leaves x from 100 to 200 and u from 0.5 to 1. Mirrored,
    // the place is the same but u runs from 0.5 down to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.midpoint.x << " " << c.rate.y << " " << c.mirrored << " " << c.percent);
        ProgressTimer* timer = bar(c.midpoint, c.rate, c.mirrored);
        timer->setPercentage(c.percent);
        auto q = timer->localQuad();
        ASSERT_TRUE(q);
        expectCorners(*q, c.visible, "visible part");
        EXPECT_FLOAT_EQ(q->bl.u, c.blU);
        EXPECT_FLOAT_EQ(q->br.u, c.brU);
    }
}

TEST_F(ProgressTimerTest, NothingAtZeroAndPercentagesAreClamped) {
    ProgressTimer* timer = bar({0, 0}, {1, 0});
    EXPECT_EQ(timer->getContentSize(), Size(200, 20));
    // A new timer stands at zero, yet keeps the full content size checked above.
    EXPECT_FALSE(timer->localQuad());
    DrawList list;
    timer->visit(list, {});
    EXPECT_EQ(list.quadCount(), 0u);
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-3);
    EXPECT_EQ(timer->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, ReverseDirectionGrowsFromTheOtherSide) {
    ProgressTimer* timer = bar({0, 0}, {1, 0});
    timer->setReverseDirection(true);
    timer->setPercentage(30);
    // 30 percent of 200 is 60, so the bar covers 140 to 200, although midpoint (0, 0) alone would
    // give 0 to 60.
    expectCorners(*timer->localQuad(), {140, 0, 60, 20}, "from the right");
}

} // namespace
