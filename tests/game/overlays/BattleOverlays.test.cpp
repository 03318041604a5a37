#include "OverlaySupport.h"

#include "battle/BattleFight.h"
#include "battle/BattleHud.h"
#include "overlays/MFPauseBox.h"
#include "overlays/MFResultBox.h"

using namespace overlaytest;

namespace {

// The boxes as the battle opens them: from its pause button and from the end of the gate.
class BattleOverlays : public OverlayTest {
  protected:
    template <class Box> Box* theBox() const {
        const auto& boxes = NBSixthLayer::getInstance()->getChildren();
        return boxes.size() == 1 ? dynamic_cast<Box*>(boxes[0]) : nullptr;
    }
    static MFButton* buttonOf(engine::Node* box, int tag) {
        for (engine::Node* child : box->getChildren())
            if (auto* found = dynamic_cast<MFButton*>(child->getChildByTag(tag))) return found;
        return nullptr;
    }
    // The hero falls: the session judges the gate lost.
    void loseGate() {
        battle->session().fight().playHurtAndLife(battle::kTargetHero, -1'000'000);
        battle->session().advance(0);
        battle->playSessionEvents();
    }
};

TEST_F(BattleOverlays, ThePauseButtonOpensThePauseBoxAndContinueResumesOnce) {
    press(battle->hud().button(BattleHud::kPause));
    MFPauseBox* box = theBox<MFPauseBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(battle->fight().model().bossTimerRunning());
    seconds(0.7f);
    press(buttonOf(box, MFPauseBox::kTagContinue));
    EXPECT_EQ(continues, 1);
    EXPECT_TRUE(battle->fight().model().bossTimerRunning());
    EXPECT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 1u);
}

TEST_F(BattleOverlays, EndingFromThePauseBoxLeavesTheBattle) {
    press(battle->hud().button(BattleHud::kPause));
    MFPauseBox* box = theBox<MFPauseBox>();
    ASSERT_NE(box, nullptr);
    seconds(0.7f);
    press(buttonOf(box, MFPauseBox::kTagEnd));
    expectBackOnTheMap();
    frames(10);
}

// A strike still in flight can end the gate while the pause box is up: both boxes stand, and
// ending from the pause box leaves once, with the loss box's own return gone with it.
TEST_F(BattleOverlays, EndingFromPauseWhileTheLossBoxStandsLeavesOnce) {
    press(battle->hud().button(BattleHud::kPause));
    MFPauseBox* pause = theBox<MFPauseBox>();
    ASSERT_NE(pause, nullptr);
    seconds(0.7f);
    loseGate();
    ASSERT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 2u);
    press(buttonOf(pause, MFPauseBox::kTagEnd));
    expectBackOnTheMap();
    seconds(3);
    EXPECT_EQ(mainScreens.size(), 1u);
    EXPECT_EQ(continues, 0);
}

TEST_F(BattleOverlays, ALostGateOpensTheLossBoxThatLeavesByItself) {
    loseGate();
    MFResultBox* box = theBox<MFResultBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gateId(), 101);
    seconds(2.6f);
    expectBackOnTheMap();
}

} // namespace
