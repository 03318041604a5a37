/*
 * Checks the toast: it stays until touched, each touch closes the newest one only, and its kind
 * decides panel, button and rays. Most tests go through MFUtils::showMsg() and look at the open
 * boxes with toasts(), whose order is oldest first; tap() and step() supply touches and frames.
 * The last fixture repeats a font size check for each host language.
 */
#include "overlays/MFToastBox.h"

#include "../StackFixture.h"
#include "game/HostLanguage.h"

#include "data/XYLanguageConfList.h"
#include "shell/MFButton.h"

#include "engine/scene/Sprite.h"

namespace {

class Toast : public StackFixture {};

TEST_F(Toast, StaysUntilTouchedAndAnyTouchClosesIt) {
    MFUtils::showMsg("体力不足！", 1);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(texts(toasts().front()), std::vector<std::string>{"体力不足！"});
    step(60 * 30); // no timer: half a minute later it is still there
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_FLOAT_EQ(toasts().front()->getScale(), 1.0f);
    tap({30, 30}); // far from its panel
    EXPECT_TRUE(toasts().empty());
}

TEST_F(Toast, EachTouchClosesTheNewestAndNoneReachesBelow) {
    int below = 0;
    listen(-200, below); // the mission map
    for (const char* text : {"one", "two", "three"})
        MFUtils::showMsg(text, 1);
    // What remains after each tap: three toasts need three taps, and only the fourth reaches the
    // listener below.
    const std::vector<std::vector<std::string>> left = {{"one", "two"}, {"one"}, {}};
    for (const auto& expected : left) {
        tap({320, 480});
        std::vector<std::string> shown;
        for (MFToastBox* box : toasts())
            shown.push_back(texts(box).front());
        EXPECT_EQ(shown, expected);
    }
    EXPECT_EQ(below, 0);
    tap({320, 480});
    EXPECT_EQ(below, 1);
}

TEST_F(Toast, NullTextShowsAnEmptyToastThatStillCloses) {
    // Built directly and added to the seventh layer by hand, so that the null goes straight to
    // create().
    MFToastBox* box = MFToastBox::create(nullptr, 1);
    ASSERT_NE(box, nullptr);
    NBSeventhLayer::getInstance()->addChild(box);
    EXPECT_EQ(texts(box), std::vector<std::string>{""});
    tap({320, 480});
    EXPECT_TRUE(toasts().empty());
}

TEST_F(Toast, DiamondButtonOpensTheOfferWallAndLeavesTheToastOpen) {
    // The host reports 30 points, of which 25 count as already changed. Pressing the button
    // credits the other 5, taking the diamonds from 100 to 105.
    host->points = 30;
    MFUtils::setHasChangedPoint(25);
    MFUtils::setZhuangshi(100);
    MFUtils::showMsg("not enough diamonds", MFToastBox::kKindDiamonds);
    step(60); // the entrance is over
    ASSERT_EQ(toasts().size(), 1u);
    const auto buttons = all<MFButton>(toasts().front());
    ASSERT_EQ(buttons.size(), 1u);
    // The button's centre, half its size in its own coordinates, turned into the world coordinates
    // that tap() takes.
    const engine::Vec2 at = buttons.front()->convertToWorldSpace(
        {buttons.front()->getContentSize().width / 2, buttons.front()->getContentSize().height / 2});
    tap(at);
    EXPECT_EQ(MFUtils::getZhuangshi(), 105);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "showOffer"), 1);
    ASSERT_EQ(toasts().size(), 1u);
    // A tap on the button left the toast open; one away from it closes the toast as usual.
    tap({320, 900});
    EXPECT_TRUE(toasts().empty());
}

// A newer toast over an older diamonds toast takes the tap on the older one's button: it
// closes, and the offer wall does not open. Then the older toast's button works again.
TEST_F(Toast, ANewerToastIsServedBeforeAnOlderToastsButton) {
    MFUtils::showMsg("not enough diamonds", MFToastBox::kKindDiamonds);
    step(60);
    const auto buttons = all<MFButton>(toasts().front());
    ASSERT_EQ(buttons.size(), 1u);
    // Worked out while the older toast is alone, then used for both taps, so the only difference
    // between them is the newer toast on top.
    const engine::Vec2 at = buttons.front()->convertToWorldSpace(
        {buttons.front()->getContentSize().width / 2, buttons.front()->getContentSize().height / 2});
    MFUtils::showMsg("Purchase complete!", 1);
    step(60);
    ASSERT_EQ(toasts().size(), 2u);
    tap(at);
    ASSERT_EQ(toasts().size(), 1u);
    // The count alone cannot tell which toast closed; the kind shows that the older one is left.
    EXPECT_EQ(toasts().front()->getKind(), MFToastBox::kKindDiamonds) << "the newer toast closed";
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "showOffer"), 0);
    tap(at);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "showOffer"), 1);
    ASSERT_EQ(toasts().size(), 1u);
}

TEST_F(Toast, GoodNewsRaysGrowToTwiceAndTurnTwiceAnticlockwiseThenStop) {
    MFUtils::showMsg("new mission", MFToastBox::kKindGoodNews);
    ASSERT_EQ(toasts().size(), 1u);
    MFToastBox* box = toasts().front();
    // The rays are the box's first child, under the panel.
    auto* rays = dynamic_cast<engine::Sprite*>(box->getChildren().front());
    ASSERT_NE(rays, nullptr);
    ASSERT_NE(rays, box->getPanel());
    EXPECT_FLOAT_EQ(rays->getScale(), 0.1f);
    step(36); // 0.6 s
    EXPECT_NEAR(rays->getScale(), 2.0f, 1e-3);
    EXPECT_NEAR(rays->getRotation(), 0.0f, 1e-3);
    // A turn in 3 s is 120 degrees a second, or 2 a frame, so this reading in mid-turn is allowed
    // to be 1 degree off. The later ones are taken at rest and must match to a thousandth.
    step(60 * 3); // one turn
    EXPECT_NEAR(rays->getRotation(), -360.0f, 1.0f);
    step(60 * 5);
    EXPECT_NEAR(rays->getRotation(), -720.0f, 1e-3);
    // Three more seconds would add another turn if the rays were still moving.
    step(60 * 3);
    EXPECT_NEAR(rays->getRotation(), -720.0f, 1e-3);
}

TEST_F(Toast, KindsPickTheirPanel) {
    // Kind 7 stands for a number with no look of its own: it gets the plain panel and no button,
    // like kinds 1 and 3.
    struct Case {
        int kind;
        const char* panel;
        float anchorX; // the diamond panel is a left half with its mirror image on the right
        size_t buttons;
    } cases[] = {{1, "toast_bg", 0.5f, 0},
                 {2, "huoqvZuanshi_bg", 1.0f, 1},
                 {3, "toast_bg", 0.5f, 0},
                 {7, "toast_bg", 0.5f, 0}};
    for (const Case& c : cases) {
        MFToastBox* box = MFToastBox::create("text", c.kind);
        ASSERT_NE(box, nullptr);
        // The panel is recognised by its size, compared with a freshly made picture of the
        // expected name.
        const engine::Sprite* picture = MFUtils::create(c.panel, 2);
        ASSERT_NE(picture, nullptr) << c.panel;
        EXPECT_EQ(box->getPanel()->getContentSize(), picture->getContentSize()) << "kind " << c.kind;
        EXPECT_FLOAT_EQ(box->getPanel()->getAnchorPoint().x, c.anchorX) << "kind " << c.kind;
        // The position is the same for all kinds. With an anchor of 1.0 the diamond panel's right
        // edge lies at x 320, so this half fills the left side.
        EXPECT_EQ(box->getPanel()->getPosition(), engine::Vec2(320, 480));
        EXPECT_EQ(all<MFButton>(box).size(), c.buttons) << "kind " << c.kind;
    }
}

// Its tests run once for each host code listed at the end, and GetParam() names the code in a
// failure.
class ToastLanguage : public InHostLanguage<Toast> {};

TEST_P(ToastLanguage, EnglishTextIsSmaller) {
    const bool english = MFUtils::getLanType() == XYLanguageConfList::kEnglish;
    for (int kind : {1, 2, 3}) {
        MFToastBox* box = MFToastBox::create("text", kind);
        ASSERT_NE(box, nullptr);
        const auto labels = all<MFLabelTTF>(box);
        ASSERT_EQ(labels.size(), 1u);
        // The size depends on the language alone: 21 in English and 30 otherwise, whatever the
        // kind.
        EXPECT_EQ(labels.front()->getFontSize(), english ? 21 : 30) << GetParam() << " kind " << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(HostCodes, ToastLanguage, ::testing::Values("zh-CN", "en-US"));

} // namespace
