/*
 * Checks which goal lines the goals box lists for a gate, where they sit, and that either of its
 * two buttons closes it. open() accepts a gate or null, adds the box to the seventh layer and
 * waits 0.7 s. lineDrops() then reads the layout back from the sheet, and buttons() collects what
 * can be pressed.
 */
#include "overlays/MFRenwuBox.h"

#include "OverlaySupport.h"

#include "data/MFGateConf.h"

#include "engine/scene/Sprite.h"

using namespace overlaytest;

namespace {

class RenwuBox : public OverlayTest {
  protected:
    MFRenwuBox* box = nullptr;

    MFRenwuBox* open(const MFGateConf* gate) {
        box = MFRenwuBox::create(gate);
        // EXPECT, because gtest's ASSERT macros only work in functions that return void.
        EXPECT_NE(box, nullptr);
        NBSeventhLayer::getInstance()->addChild(box);
        seconds(0.7f);
        return box;
    }
    // How far below the first line each line sits.
    std::vector<float> lineDrops() const {
        const float top = box->goalSheet()->getContentSize().height - 32;
        std::vector<float> drops;
        for (engine::Node* line : box->goalSheet()->getChildren())
            drops.push_back(top - line->getPosition().y);
        return drops;
    }
    // Buttons come in child order, without regard to tags, so the tests pick them by index.
    std::vector<MFButton*> buttons() const {
        std::vector<MFButton*> found;
        for (engine::Node* panel : box->getChildren())
            for (engine::Node* child : panel->getChildren())
                if (auto* button = dynamic_cast<MFButton*>(child)) found.push_back(button);
        return found;
    }
};

struct GoalCase {
    bool ice, chest, tile;
    int insect;
    std::vector<float> drops;
};

TEST_F(RenwuBox, ListsTheGatesGoalsClosingUpTheMissingOnes) {
    // Two fixed lines are always listed, at 0 and 49. Each true flag and a non-zero insect add one
    // more: chest with insect 2 gives four lines, ending at 144, with no gap for the absent goals.
    const GoalCase cases[] = {
        {true, true, true, 3, {0, 49, 96, 144, 192, 240}},
        {false, false, true, 0, {0, 49, 96}},
        {false, true, false, 2, {0, 49, 96, 144}},
        {true, false, true, 0, {0, 49, 96, 144}},
        {false, false, false, 0, {0, 49}},
    };
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(c.drops.size());
        MFGateConf gate;
        gate.m_hasIce = c.ice;
        gate.m_hasChestGoal = c.chest;
        gate.m_hasTileGoal = c.tile;
        gate.m_insertId = c.insect;
        open(&gate);
        ASSERT_NE(box->goalSheet(), nullptr);
        EXPECT_EQ(lineDrops(), c.drops);
        // Takes the box away before its gate goes out of scope and before the next round opens
        // another.
        box->removeFromParent();
    }
}

TEST_F(RenwuBox, EnglishLinesStartFurtherLeftAndSmaller) {
    // The 50 and 0.85 below are for language 3, so any other language stops the test here.
    ASSERT_EQ(MFUtils::getLanType(), 3) << "the test run's language";
    MFGateConf gate;
    open(&gate);
    for (engine::Node* line : box->goalSheet()->getChildren()) {
        EXPECT_EQ(line->getPosition().x, 50);
        EXPECT_FLOAT_EQ(line->getScale(), 0.85f);
    }
}

TEST_F(RenwuBox, AMissingGateShowsTheFixedGoalsAndEitherButtonCloses) {
    // Each button gets a fresh box, since pressing the first one closes it.
    for (int which : {0, 1}) {
        open(nullptr);
        EXPECT_EQ(lineDrops(), (std::vector<float>{0, 49}));
        const auto pressable = buttons();
        ASSERT_EQ(pressable.size(), 2u);
        EXPECT_EQ(pressable[size_t(which)]->getTouchPriority(), MFRenwuBox::kButtonPriority);
        press(pressable[size_t(which)]);
        EXPECT_EQ(NBSeventhLayer::getInstance()->getChildrenCount(), 0u) << which;
    }
}

TEST_F(RenwuBox, BothButtonsInOneFrameCloseItOnce) {
    open(nullptr);
    const auto pressable = buttons();
    ASSERT_EQ(pressable.size(), 2u);
    // Read before any touch, because the buttons may be gone after the first release.
    const engine::Vec2 a = centreOf(pressable[0]), b = centreOf(pressable[1]);
    touch(engine::TouchPhase::Began, a, 0);
    touch(engine::TouchPhase::Began, b, 1);
    touch(engine::TouchPhase::Ended, a, 0);
    touch(engine::TouchPhase::Ended, b, 1);
    frames(2);
    EXPECT_EQ(NBSeventhLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 1u); // nothing else went with it
}

} // namespace
