/*
 * Drives the pause box with simulated frames and touches, checking how it grows in, what its three
 * buttons do and how it shields the board. open() puts a box on the sixth layer and waits out its
 * entrance; button() then finds what to press. Outcomes are read from the fixture's continues and
 * mainScreens, and from the child counts of the sixth layer, which holds the box, and the fifth,
 * which holds the battle.
 */
#include "overlays/MFPauseBox.h"

#include "OverlaySupport.h"

using namespace overlaytest;

namespace {

class PauseBox : public OverlayTest {
  protected:
    MFPauseBox* box = nullptr;

    void open() {
        box = MFPauseBox::create();
        ASSERT_NE(box, nullptr);
        NBSixthLayer::getInstance()->addChild(box);
        seconds(0.7f); // the entrance is over
    }
    // The buttons are grandchildren of the box, so each direct child is asked for the tag. The
    // result is null when nothing with that tag is an MFButton.
    MFButton* button(int tag) const {
        const auto& children = box->getChildren();
        for (engine::Node* child : children)
            if (auto* found = dynamic_cast<MFButton*>(child->getChildByTag(tag))) return found;
        return nullptr;
    }
};

TEST_F(PauseBox, OpensItsPanelWithThreeButtonsAndGrowsIn) {
    // Created without open(), whose 0.7 s wait would run past the starting scale of 0.2.
    box = MFPauseBox::create();
    NBSixthLayer::getInstance()->addChild(box);
    engine::Node* panel = button(MFPauseBox::kTagEnd)->getParent();
    EXPECT_FLOAT_EQ(panel->getScale(), 0.2f);
    seconds(0.7f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    for (int tag : {MFPauseBox::kTagClose, MFPauseBox::kTagEnd, MFPauseBox::kTagContinue})
        EXPECT_EQ(button(tag)->getTouchPriority(), MFPauseBox::kButtonPriority) << tag;
    EXPECT_EQ(button(MFPauseBox::kTagEnd)->getPosition().x, 131);
    EXPECT_EQ(button(MFPauseBox::kTagContinue)->getPosition().x, 428);
}

TEST_F(PauseBox, CloseAndContinueEachPostOneContinueAndKeepTheBattle) {
    for (int tag : {MFPauseBox::kTagClose, MFPauseBox::kTagContinue}) {
        // Reset for each tag, since the count carries over between rounds; mainScreens is not
        // reset and has to stay empty through both.
        continues = 0;
        open();
        press(button(tag));
        EXPECT_EQ(continues, 1) << tag;
        EXPECT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 0u) << tag;
        EXPECT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 1u) << tag;
        EXPECT_TRUE(mainScreens.empty()) << tag;
    }
}

TEST_F(PauseBox, TwoButtonsReleasedInOneFrameContinueOnce) {
    open();
    // Both points are read while the box is up, as the first release may take the buttons away.
    const engine::Vec2 close = centreOf(button(MFPauseBox::kTagClose));
    const engine::Vec2 go = centreOf(button(MFPauseBox::kTagContinue));
    // Fingers 0 and 1 hold different buttons and both lift before a frame passes, yet continues
    // must end at 1, not 2.
    touch(engine::TouchPhase::Began, close, 0);
    touch(engine::TouchPhase::Began, go, 1);
    touch(engine::TouchPhase::Ended, close, 0);
    touch(engine::TouchPhase::Ended, go, 1);
    frames(2);
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(PauseBox, TheBoardGetsNoTouchWhileTheBoxIsUp) {
    open();
    int boardTouches = 0;
    engine::TouchCallbacks callbacks;
    callbacks.began = [&boardTouches](const engine::Touch&) { return ++boardTouches, true; };
    const auto handler = director.touchDispatcher().addTargetedHandler(battle, gameMainLayer::kTouchPriority,
                                                                       true, std::move(callbacks));
    touch(engine::TouchPhase::Began, {320, 100});
    touch(engine::TouchPhase::Ended, {320, 100});
    EXPECT_EQ(boardTouches, 0);
    // The callback refers to the local boardTouches, so the handler must go before this scope
    // ends.
    director.touchDispatcher().removeHandler(handler);
}

TEST_F(PauseBox, EndLeavesTheBattleOnTheSameMissionAndRecordsNothing) {
    const auto savedState = [] {
        return std::vector<int>{MFUtils::getAixing(),        MFUtils::getBeili(),
                                MFUtils::getZhuangshi(),     MFUtils::getGateStar(101),
                                MFUtils::getGateIsOpen(102), MFUtils::getDaojuNum(6001)};
    };
    // Taken before the box opens; comparing the whole vectors at the end catches a change in any
    // of the six values.
    const std::vector<int> before = savedState();
    open();
    press(button(MFPauseBox::kTagEnd));
    expectBackOnTheMap();
    EXPECT_EQ(mainScreens, std::vector<bool>{false});
    EXPECT_EQ(continues, 0);
    EXPECT_EQ(savedState(), before);
}

} // namespace
