/*
 * Checks the bar of three counters and its buttons against the store, the host's points and the
 * language. open() puts a bar into the fourth layer, and the static helpers read what is inside
 * its holder. The bar copies the store's values when built and again on GATE_DATA_CHANGE, so a
 * test either fills the store before open() or posts that notification. A rebuild replaces the
 * holder's children, so button pointers taken earlier must be looked up again.
 */
#include "screens/MenuGoldLayer.h"

#include "../StackFixture.h"
#include "game/HostLanguage.h"

#include "data/XYLanguageConfList.h"
#include "shell/MFButton.h"

#include "engine/services/NotificationCenter.h"

#include <climits>

namespace {

class TopBar : public StackFixture {
  protected:
    // Reports a failed creation but goes on, as a fatal assertion cannot be used in a function
    // that returns a value; the caller then gets null.
    MenuGoldLayer* open() {
        MenuGoldLayer* bar = MenuGoldLayer::create(7, 9, 6);
        EXPECT_NE(bar, nullptr);
        if (bar) NBFourthLayer::getInstance()->addChild(bar);
        step();
        return bar;
    }
    static MFButton* button(const MenuGoldLayer* bar, int tag) {
        for (MFButton* b : all<MFButton>(bar->getHolder()))
            if (b->getTag() == tag) return b;
        return nullptr;
    }
    static engine::Vec2 centre(const MFButton* b) {
        return b->convertToWorldSpace({b->getContentSize().width / 2, b->getContentSize().height / 2});
    }
    // The three counters, left to right: power, diamonds, bailey.
    static std::vector<std::string> counters(const MenuGoldLayer* bar) {
        std::vector<std::string> out;
        // A child that is not a button counts as a counter's frame. The order of the children is
        // the order of the result, so another text in a frame would shift the entries that tests
        // read by index.
        for (engine::Node* frame : bar->getHolder()->getChildren())
            if (!dynamic_cast<MFButton*>(frame))
                for (const std::string& text : texts(frame))
                    out.push_back(text);
        return out;
    }
};

TEST_F(TopBar, CountersFollowTheStoreOnlyWhenNotified) {
    MFUtils::setAixing(7);
    MFUtils::setZhuangshi(1234);
    MFUtils::setBeili(INT_MIN); // the widest number there is
    MenuGoldLayer* bar = open();
    EXPECT_EQ(counters(bar), (std::vector<std::string>{"7", "1234", "-2147483648"}));
    // Taken before the notification, to show that the rebuild leaves as many children as there
    // were.
    const size_t nodes = bar->getHolder()->getChildrenCount();

    MFUtils::setAixing(0);
    MFUtils::setZhuangshi(5);
    MFUtils::setBeili(88);
    EXPECT_EQ(counters(bar), (std::vector<std::string>{"7", "1234", "-2147483648"}));
    // The observers run inside post(), so the new numbers are expected at once, without a step.
    engine::NotificationCenter::instance().post("GATE_DATA_CHANGE");
    EXPECT_EQ(counters(bar), (std::vector<std::string>{"0", "5", "88"}));
    EXPECT_EQ(bar->getHolder()->getChildrenCount(), nodes) << "a rebuild replaces, never adds";
}

TEST_F(TopBar, ListensOnceWhileItLivesAndNotAfter) {
    auto& centre = engine::NotificationCenter::instance();
    // Compared with a starting count, so that other observers of the same name do not matter.
    const size_t before = centre.observerCount("GATE_DATA_CHANGE");
    MenuGoldLayer* bar = open();
    EXPECT_EQ(centre.observerCount("GATE_DATA_CHANGE"), before + 1);
    bar->removeFromParentAndCleanup(true);
    // The observer count is read only after this frame, when the removed bar is really gone.
    step(); // the bar is freed
    EXPECT_EQ(centre.observerCount("GATE_DATA_CHANGE"), before);
    centre.post("GATE_DATA_CHANGE"); // reaches no freed bar
}

TEST_F(TopBar, ButtonsSitAtTheirPlaces) {
    MenuGoldLayer* bar = open();
    const struct {
        int tag;
        engine::Vec2 at;
    } places[] = {{1, {74, 84}},   {2, {203, 103}}, {3, {320, 94}},
                  {4, {450, 103}}, {5, {578, 84}},  {9, {572, 790}}};
    for (const auto& p : places) {
        MFButton* b = button(bar, p.tag);
        ASSERT_NE(b, nullptr) << "tag " << p.tag;
        EXPECT_EQ(b->getPosition(), p.at) << "tag " << p.tag;
    }
    // The plus buttons sit at the right end of their frames, along the top edge.
    for (int tag : {6, 7, 8}) {
        MFButton* plus = button(bar, tag);
        ASSERT_NE(plus, nullptr) << "tag " << tag;
        // Compares centres in world coordinates, 960 - 47 = 913, whereas the buttons above are
        // compared by their own positions.
        EXPECT_NEAR(centre(plus).y, 960 - 47, 0.5f) << "tag " << tag;
    }
}

TEST_F(TopBar, DiamondPlusConvertsHostPointsAndOpensTheOfferWall) {
    host->points = 30;
    MFUtils::setHasChangedPoint(25);
    MFUtils::setZhuangshi(100);
    MenuGoldLayer* bar = open();
    // Good for the first tap only: the rebuild replaces this button, so the second tap looks it up
    // afresh.
    MFButton* plus = button(bar, MenuGoldLayer::kDiamondPlus);
    ASSERT_NE(plus, nullptr);
    // The conversion rebuilds the bar under the button that is firing.
    tap(centre(plus));
    // Only points not yet converted count: 30 - 25 = 5 are added to 100, and the mark moves up to
    // 30.
    EXPECT_EQ(MFUtils::getZhuangshi(), 105);
    EXPECT_EQ(MFUtils::getHasChangedPoint(), 30);
    EXPECT_EQ(counters(bar)[1], "105");
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "showOffer"), 1);
    // Nothing new to convert: only the offer wall.
    tap(centre(button(bar, MenuGoldLayer::kDiamondPlus)));
    // 30 - 30 leaves nothing to add, but the offer wall opens all the same.
    EXPECT_EQ(MFUtils::getZhuangshi(), 105);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "showOffer"), 2);
}

TEST_F(TopBar, TheExtraButtonShowsNotOpenYet) {
    MenuGoldLayer* bar = open();
    tap(centre(button(bar, MenuGoldLayer::kExtra)));
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(texts(toasts().front()), std::vector<std::string>{MFUtils::getStringBykey("f_fnopen")});
    // Without this, an absent text would compare equal to an empty toast above.
    EXPECT_FALSE(MFUtils::getStringBykey("f_fnopen").empty());
}

class TopBarLanguage : public InHostLanguage<TopBar> {};

TEST_P(TopBarLanguage, CaptionsComeFromTheLanguageAndTheExtraOneIsSmallerInEnglish) {
    MenuGoldLayer* bar = open();
    const bool english = MFUtils::getLanType() == XYLanguageConfList::kEnglish;
    // Null when the button has no caption of this type, but the button itself must exist.
    const auto caption = [&](int tag) {
        return dynamic_cast<MFLabelTTF*>(button(bar, tag)->getChildByTag(MFButton::kLabelTag));
    };
    ASSERT_NE(caption(MenuGoldLayer::kExtra), nullptr);
    EXPECT_EQ(caption(MenuGoldLayer::kExtra)->getFontSize(), english ? 23 : 30);
    EXPECT_EQ(caption(MenuGoldLayer::kExtra)->getString(), MFUtils::getStringBykey("f_labu_store"));
    ASSERT_NE(caption(MenuGoldLayer::kStore), nullptr);
    EXPECT_EQ(caption(MenuGoldLayer::kStore)->getString(), MFUtils::getStringBykey("f_store"));
    EXPECT_FALSE(caption(MenuGoldLayer::kStore)->getString().empty());
}

// Each code runs the test once, so both font sizes are covered.
INSTANTIATE_TEST_SUITE_P(HostCodes, TopBarLanguage, ::testing::Values("zh-CN", "en-US"));

} // namespace
