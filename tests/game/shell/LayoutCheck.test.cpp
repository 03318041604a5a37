/*
 * Builds small screens with one deliberate layout fault, or none, and compares the texts
 * LayoutCheck::check returns. Each test adds labels to a panel inside a box, and faults() runs a
 * frame and then checks the whole scene for the chosen language.
 */
#include "shell/LayoutCheck.h"

#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"

#include "../StackFixture.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

namespace {

// A small screen of the game's own parts: a panel picture, a text on it, a button beside it.
class LayoutCheckScreen : public StackFixture {
  protected:
    void SetUp() override {
        StackFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so without this test the code
        // would go on with no scene prepared.
        if (IsSkipped()) return;
        box = engine::Layer::create();
        scene->addChild(box);
        // Placed at (40, 400), it covers x from 40 to 596 on a screen 640 wide.
        panel = MFUtils::create("buy_item_bg", 2); // 556 x 107
        ASSERT_NE(panel, nullptr);
        panel->setAnchorPoint({0, 0});
        panel->setPosition(40, 400);
        box->addChild(panel);
    }
    // The anchor is the middle of the left edge, so `at` is where the text begins, measured in its
    // parent.
    MFLabelTTF* text(const std::string& s, engine::Vec2 at, engine::Node* parent = nullptr) {
        MFLabelTTF* label = MFLabelTTF::create(s, 30, engine::Color3B::white());
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(at);
        (parent ? parent : panel)->addChild(label);
        return label;
    }
    std::vector<std::string> faults(bool english = true) {
        step();
        return LayoutCheck::check(scene, {.screen = {640, 960}, .english = english});
    }
    // Looks for a part of a message and accepts further faults beside it.
    static bool named(const std::vector<std::string>& faults, const std::string& what) {
        for (const std::string& f : faults)
            if (f.find(what) != std::string::npos) return true;
        return false;
    }
    engine::Layer* box = nullptr;
    engine::Sprite* panel = nullptr;
};

TEST_F(LayoutCheckScreen, ATidyRowHasNoFaults) {
    text("Life Potion", {20, 53});
    text("500", {300, 53});
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(LayoutCheckScreen, EachFaultNamesTheTextAndWhatIsWrong) {
    struct Case {
        const char* name;
        std::function<void()> build;
        const char* fault;
    };
    const Case cases[] = {
        {"past the panel",
         [&] {
             // Starts at 40 + 450 = 490 on the screen, which leaves 106 before the panel ends.
             text("Adventure Sea 10", {450, 53});
         },
         "\"Adventure Sea 10\""},
        {"past the screen",
         [&] {
             text("Messages", {600, 100}, box);
         },
         "runs past the screen"},
        {"under a button",
         [&] {
             MFButton* fight = MFButton::create("set_btn", -100, 2);
             fight->setPosition(460, 53);
             panel->addChild(fight);
             text("Adventure Sea 1", {300, 53});
         },
         "runs under a button"},
        {"two texts on each other",
         [&] {
             text("Reward", {20, 53});
             // Begins only 40 to the right of the text above, on the same line.
             text("5000", {60, 53});
         },
         "overlaps \"5000\""},
        {"the other script",
         [&] {
             text("失败", {20, 53});
         },
         "shows the other language (失"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the panel only. A text put straight into the box stays for later cases, which is
        // one reason to look for a named fault and not compare the whole list.
        panel->removeAllChildrenWithCleanup(true);
        c.build();
        const std::vector<std::string> found = faults();
        EXPECT_TRUE(named(found, c.fault)) << testing::PrintToString(found);
    }
}

TEST_F(LayoutCheckScreen, ChineseMayShowNumbersAndLevelsButNoEnglishWords) {
    text("攻击:12 Lv:1", {20, 53});
    // False asks for the Chinese rules, under which digits and "Lv" are allowed.
    EXPECT_EQ(faults(false), std::vector<std::string>{});
    panel->removeAllChildrenWithCleanup(true);
    text("Skarn商店", {20, 53});
    EXPECT_TRUE(named(faults(false), "shows the other language (Skarn)"));
}

TEST_F(LayoutCheckScreen, HiddenTextsAndOtherBoxesDoNotCount) {
    // The same text and place as the fault past the panel, so only its being hidden keeps it out.
    text("Adventure Sea 10", {450, 53})->setVisible(false);
    engine::Layer* upper = engine::Layer::create();
    scene->addChild(upper);
    // The panel's (20, 53) is (60, 453) on the screen, so both texts start at the same point.
    text("Reward", {60, 453}, upper); // over the panel's text, but in a box of its own
    text("Claim", {20, 53});
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

} // namespace
