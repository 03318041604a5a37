/*
 * Checks how a scroll view turns touches, flings and animated calls into a content offset, and how
 * it clips what it draws. A vertical view with a 300 x 400 window over content 1000 high is put in
 * a running scene; tests send touches through the director and step frames. The offset is the
 * content's position in the window with y up, so it ranges from -600, where the tops line up, to
 * 0, where the bottoms do.
 */
#include "engine/scene/ScrollView.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"

using namespace engine;
using namespace engine::test;

namespace {

// A 640 × 960 design on a frame of the same size: one design unit is one pixel.
class ScrollViewTest : public SceneTest {
  protected:
    ScrollView* view = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        Scene* scene = Scene::create();
        view = ScrollView::create({300, 400});
        view->setDirection(ScrollDirection::Vertical);
        view->setContentSize({300, 1000});
        view->setPosition(100, 100);
        scene->addChild(view);
        director.runWithScene(scene);
        frames(1);
        // Starts at -600, the low end of the range, so that an upward drag has room to scroll.
        view->setContentOffset(view->minContainerOffset());
    }
    void TearDown() override {
        // The screen density is static and so shared by all views; a test that changed it must not
        // affect the next.
        ScrollView::setScreenDpi(160);
        SceneTest::TearDown();
    }
    // Touches in design units (y up); the director takes window pixels (y down).
    void touch(TouchPhase phase, Vec2 at) { director.handleTouch(1, phase, {at.x, 960 - at.y}); }
};

TEST_F(ScrollViewTest, ContentFollowsOnlyAfterSevenHundredSixtiethsOfAnInch) {
    struct Case {
        float dpi, firstMove;
        bool follows;
    } cases[] = {{160, 6, false}, {160, 8, true}, {320, 13, false}, {320, 15, true}};
    // Seven 160ths of an inch are 7 pixels at 160 dpi and 14 at 320, so the cases sit just below
    // and just above.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.firstMove);
        ScrollView::setScreenDpi(c.dpi);
        view->setContentOffset(view->minContainerOffset());
        const float start = view->getContentOffset().y;
        touch(TouchPhase::Began, {200, 300});
        touch(TouchPhase::Moved, {200, 300 + c.firstMove});
        EXPECT_EQ(view->getContentOffset().y, start) << "the move that passes the threshold does not jump";
        EXPECT_EQ(view->isTouchMoved(), c.follows);
        touch(TouchPhase::Moved, {200, 320 + c.firstMove});
        // Scrolling counts from the move that crossed the threshold, hence exactly 20. Where the
        // first move fell short, this second one does the crossing, so the content still hasn't
        // moved.
        EXPECT_EQ(view->getContentOffset().y, c.follows ? start + 20 : start);
        // Ends the gesture, so that the next case begins with a new touch.
        touch(TouchPhase::Cancelled, {200, 320});
    }
}

TEST_F(ScrollViewTest, SidewaysMovesDoNotCountForAVerticalView) {
    touch(TouchPhase::Began, {200, 300});
    // 60 units sideways but only 2 upwards, well under the 7 that would start a scroll.
    touch(TouchPhase::Moved, {260, 302});
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());
}

TEST_F(ScrollViewTest, OffsetRangeAndClampingWithoutBounce) {
    // Window height 400 less content height 1000.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));
    view->setBounceable(false);
    view->setContentOffset({0, 50});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentOffset({0, -900});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    // Content smaller than the window keeps to its top.
    view->setContentSize({300, 100});
    view->setContentOffset({0, 0});
    // 400 - 100 = 300 puts the short content against the window's top, even though 0 was asked
    // for.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 300));
}

TEST_F(ScrollViewTest, AReleasedFlingDeceleratesThenBouncesBackIntoRange) {
    touch(TouchPhase::Began, {200, 300});
    for (int i = 1; i <= 5; ++i)
        touch(TouchPhase::Moved, {200, 300 + i * 30.f});
    const float released = view->getContentOffset().y;
    // Five moves of 30 were made, but the first only crosses the threshold, so four count: -600 +
    // 120 = -480.
    EXPECT_EQ(released, -600 + 4 * 30);
    touch(TouchPhase::Ended, {200, 450});
    frames(1);
    EXPECT_GT(view->getContentOffset().y, released) << "keeps moving after release";
    float highest = released;
    // The overshoot past 0 is brief, so the highest offset is tracked frame by frame over 2.5
    // seconds.
    for (int i = 0; i < 150; ++i) {
        frames(1);
        highest = std::max(highest, view->getContentOffset().y);
    }
    EXPECT_GT(highest, 0) << "flung past its top";
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0)) << "bounced back to the top";
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesInAFifthOfASecond) {
    int scrolled = 0;
    view->setScrollHandler([&](ScrollView*) { ++scrolled; });
    view->setContentOffset({0, -100}, true);
    // A fifth of a second is 12 frames. After 3 the view must be on its way; after 13 it must have
    // arrived exactly.
    frames(3);
    EXPECT_GT(view->getContentOffset().y, -600);
    EXPECT_LT(view->getContentOffset().y, -100);
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    EXPECT_GE(scrolled, 9);
}

TEST_F(ScrollViewTest, TouchesOutsideTheWindowOrOnAHiddenViewAreNotClaimed) {
    // The window covers x from 100 to 400, so 50 misses it on the left.
    touch(TouchPhase::Began, {50, 300});
    EXPECT_FALSE(view->isDragging());
    // Hiding the parent is enough: the view's own flag is left alone. The same touch is claimed
    // once the parent shows again.
    view->getParent()->setVisible(false);
    touch(TouchPhase::Began, {200, 300});
    EXPECT_FALSE(view->isDragging());
    view->getParent()->setVisible(true);
    touch(TouchPhase::Began, {200, 300});
    EXPECT_TRUE(view->isDragging());
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheWindowInFramePixels) {
    // A frame half the design size: the window's pixels are half its units.
    director.setFramePixels({320, 480});
    DrawList list;
    director.getRunningScene()->visit(list, {});
    ASSERT_FALSE(list.clips().empty());
    EXPECT_TRUE(list.clips().front().enabled);
    // The window at (100, 100), 300 x 400, is halved throughout. Its y of 50 counts from the
    // bottom of the frame.
    EXPECT_EQ(list.clips().front().windowRect, Rect(50, 50, 150, 200));
    // The last clip entry switches clipping off, so that nodes drawn later aren't cut to this
    // window.
    EXPECT_FALSE(list.clips().back().enabled);
}

} // namespace
