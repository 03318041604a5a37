/*
 * Runs the result box through wins and losses in simulated time, checking what it shows, plays and
 * credits and where it leads. open() builds a box for the fixture's gate on the sixth layer;
 * button(), panelChildren() and visibleLabels() then read its panel. A win has no panel at 1.0 s
 * but has one at 1.15 s, so tests wait 1.2 s before a press and about 3 s for the reward lines.
 * Leaving ends on the map or in a new battle, seen in the layers, mainScreens and toasts. A
 * derived fixture repeats the setup with a Chinese host.
 */
#include "overlays/MFResultBox.h"

#include "OverlaySupport.h"

#include "app/GamePorts.h"
#include "battle/GateEnd.h"

#include "data/MFMissionConf.h"
#include "data/MFMissionConfList.h"
#include "shell/MFLabelTTF.h"

#include "engine/scene/Sprite.h"
#include "engine/services/SpriteFrameCache.h"

#include <algorithm>

using namespace overlaytest;

namespace {

constexpr int kLife = 6001;

class ResultBox : public OverlayTest {
  protected:
    MFResultBox* box = nullptr;
    const MFGateConf* gate = nullptr;

    void SetUp() override {
        OverlayTest::SetUp();
        // A skip inside the base SetUp() only leaves that function, so this one has to return by
        // itself before it looks up the gate.
        if (IsSkipped()) return;
        gate = MFGateConfList::getCopyConfByID(101);
    }
    // In these tests result 1 is a win and 2 a loss. An addStar, diamonds or itemId of 0 means
    // there is no such reward line. The gate is read at the time of the call, so a test can
    // replace it first.
    MFResultBox* open(int result, int stars, int addStar, int bailey, int diamonds, int itemId,
                      int itemCount) {
        box = MFResultBox::create(result, gate, stars, addStar, bailey, diamonds, itemId, itemCount);
        EXPECT_NE(box, nullptr);
        NBSixthLayer::getInstance()->addChild(box);
        return box;
    }
    MFButton* button(int tag) const {
        // Gives null while the panel does not exist yet. The two readers below have no such check
        // and need the panel to be up.
        return box->panel() ? dynamic_cast<MFButton*>(box->panel()->getChildByTag(tag)) : nullptr;
    }
    // Pictures are told apart by z order: the tests use 41 for the stars and 5 for the icons of
    // the reward lines.
    std::vector<engine::Node*> panelChildren(int z) const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : box->panel()->getChildren())
            if (child->getZOrder() == z) found.push_back(child);
        return found;
    }
    // Labels that exist but are still hidden are left out, so the result depends on how far the
    // reward lines have come.
    std::vector<std::string> visibleLabels() const {
        std::vector<std::string> texts;
        for (engine::Node* child : box->panel()->getChildren())
            if (auto* label = dynamic_cast<MFLabelTTF*>(child); label && label->isVisible())
                texts.push_back(label->getString());
        return texts;
    }
    // The skill sheets of the fight; the result box's way out drops them.
    static bool skillSheetLoaded() {
        return engine::SpriteFrameCache::instance().isLoaded("skill_1002.plist");
    }
};

struct WinCase {
    // An item adds two labels and one icon: 6 and 3 without it, 8 and 4 with it.
    int stars, itemId, itemCount;
    size_t labels, icons;
};

TEST_F(ResultBox, AWinShowsItsStarsAndRewardLinesFromWhatItIsGiven) {
    for (const WinCase& c : {WinCase{1, 0, 0, 6, 3}, WinCase{2, kLife, 2, 8, 4}, WinCase{3, 0, 0, 6, 3}}) {
        SCOPED_TRACE(c.stars);
        open(1, c.stars, c.stars, 120, 3, c.itemId, c.itemCount);
        seconds(1.0f);
        EXPECT_EQ(box->panel(), nullptr); // the victory animation still runs
        seconds(0.15f);
        ASSERT_NE(box->panel(), nullptr);
        for (int tag : {MFResultBox::kTagClose, MFResultBox::kTagSure, MFResultBox::kTagAgain})
            EXPECT_NE(button(tag), nullptr) << tag;
        seconds(2.0f);
        const auto stars = panelChildren(41);
        // Fatal on a wrong count, since the next line indexes the first star.
        ASSERT_EQ(stars.size(), size_t(c.stars));
        EXPECT_EQ(stars[0]->getPosition().x, 218); // the left slot first
        EXPECT_TRUE(std::all_of(stars.begin(), stars.end(), [](engine::Node* s) { return s->isVisible(); }));
        EXPECT_EQ(panelChildren(5).size(), c.icons);
        const auto labels = visibleLabels();
        EXPECT_EQ(labels.size(), c.labels);
        // Only the star count has an "x" in front: two stars give "x2", next to a plain "120" and
        // "3".
        for (const std::string& text : {"x" + std::to_string(c.stars), std::string("120"), std::string("3")})
            EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
        // Eight plays for each star, so 8, 16 and 24 over the three rounds.
        EXPECT_EQ(audio->count("playEffect music/music_star_drop.mp3"), size_t(8 * c.stars));
        EXPECT_EQ(audio->count("playEffect music/music_win.mp3"), 2u);
        EXPECT_EQ(audio->count("playEffect music/music_huanhu.mp3"), 1u);
        EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "showADD"), 1);
        box->removeFromParent();
        // The counts above are totals over the whole log, so both logs are emptied for the next
        // round.
        audio->calls.clear();
        host->calls.clear();
    }
}

TEST_F(ResultBox, AnEarlyPressLosesNoItemOfAWonGateAndNothingIsCreditedTwice) {
    gate = MFGateConfList::getCopyConfByID(105); // a mission gate with an item award
    ASSERT_NE(gate, nullptr);
    // With no item, or a count of 0, the comparisons below would hold even if nothing were
    // credited.
    ASSERT_GT(gate->m_awardDaojuId, 0);
    ASSERT_GT(gate->m_awardDaojuNum, 0);
    const int item = gate->m_awardDaojuId, before = MFUtils::getDaojuNum(item);
    battle::GateEndInput won;
    won.heroWon = true;
    won.heroLife = won.heroMaxLife = 100;
    // Goes through finishGate() and showResult() in place of open(), so that the crediting of the
    // item is part of the test. With 5 in stock and an award of 2, the stock must be 7 right after
    // the early press and still 7 two seconds later, neither 5 nor 9.
    GamePorts().showResult(battle::finishGate(*gate, won));
    box = dynamic_cast<MFResultBox*>(NBSixthLayer::getInstance()->getChildren().back());
    ASSERT_NE(box, nullptr);
    seconds(1.2f); // buttons are up, the reward lines are not
    press(button(MFResultBox::kTagSure));
    EXPECT_EQ(MFUtils::getDaojuNum(item), before + gate->m_awardDaojuNum);
    seconds(2);
    EXPECT_EQ(MFUtils::getDaojuNum(item), before + gate->m_awardDaojuNum);
}

TEST_F(ResultBox, TheBoxShowsTheItemItIsGivenWithoutCreditingIt) {
    const int before = MFUtils::getDaojuNum(kLife);
    // open() bypasses finishGate(), so any rise in the stock here would come from the box itself.
    open(1, 3, 3, 100, 0, kLife, 2);
    seconds(3);
    EXPECT_EQ(MFUtils::getDaojuNum(kLife), before);
    const auto labels = visibleLabels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "2"), labels.end());
}

// A known item gives 4 icons and 8 labels; here the labels stay at 8 and only the icon is missing.
TEST_F(ResultBox, AnUnknownItemIsShownWithoutAPicture) {
    open(1, 1, 1, 10, 2, 6999, 1);
    seconds(3);
    EXPECT_EQ(panelChildren(5).size(), 3u);
    EXPECT_EQ(visibleLabels().size(), 8u);
}

// A sea win gives no stars: the box lists what it did give, in the top slots, and no "Get 0".
TEST_F(ResultBox, OnlyTheRewardsGivenAreListed) {
    // Three stars but an addStar of 0, and no diamonds or item, leave the bailey line as the only
    // reward.
    open(1, 3, 0, 150, 0, 0, 0);
    seconds(3);
    const auto labels = visibleLabels();
    for (const char* absent : {"x0", "0"})
        EXPECT_EQ(std::find(labels.begin(), labels.end(), absent), labels.end()) << absent;
    EXPECT_NE(std::find(labels.begin(), labels.end(), "150"), labels.end());
    ASSERT_EQ(panelChildren(5).size(), 1u);
    EXPECT_EQ(panelChildren(5)[0]->getPosition().y, 305) << "the bailey line moves up to the first slot";
}

TEST_F(ResultBox, CloseAndOkReturnToTheMapWithNoBattleLeft) {
    for (int tag : {MFResultBox::kTagClose, MFResultBox::kTagSure}) {
        SCOPED_TRACE(tag);
        // Loaded and checked first, as otherwise finding the sheet gone after the press would
        // prove nothing.
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("skill_1002.plist");
        ASSERT_TRUE(skillSheetLoaded());
        // The press of one round leaves no battle on the fifth layer, so each round adds one for
        // its own press to clear.
        NBFivethLayer::getInstance()->addChild(gameMainLayer::create(gate));
        open(1, 2, 2, 10, 0, 0, 0);
        seconds(1.2f);
        press(button(tag));
        expectBackOnTheMap();
        EXPECT_FALSE(skillSheetLoaded());
        audio->calls.clear();
        mainScreens.clear();
    }
}

TEST_F(ResultBox, AgainReopensTheSameGateOnceOverAFreshMap) {
    // Without power the button leads to the map instead, as the next test shows.
    ASSERT_GT(MFUtils::getAixing(), 0);
    const int power = MFUtils::getAixing();
    // Holds a reference so that the old battle outlives its removal. Its parent can then still be
    // read, and its address cannot be reused for the new battle, which keeps the inequality below
    // meaningful.
    const engine::RefPtr<gameMainLayer> first(battle);
    open(1, 3, 3, 10, 0, 0, 0);
    seconds(1.2f);
    press(button(MFResultBox::kTagAgain));
    ASSERT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 1u);
    auto* again = dynamic_cast<gameMainLayer*>(NBFivethLayer::getInstance()->getChildren()[0]);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(again->gateConf()->m_ID, 101);
    EXPECT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(mainScreens.size(), 1u);
    EXPECT_FALSE(NBFirstLayer::getInstance()->isVisible()); // the new battle hid the map again
    EXPECT_EQ(MFUtils::getAixing(), power);                 // playing again costs nothing by itself
    // Lets the new battle run for a second, so that trouble in its first frames would also show up
    // here.
    seconds(1);
}

TEST_F(ResultBox, AgainWithoutPowerOrWithoutTheGateStaysOnTheMap) {
    // First refusal: the gate is known but power is 0, which gives one toast.
    MFUtils::setAixing(0);
    open(1, 1, 1, 10, 0, 0, 0);
    seconds(1.2f);
    press(button(MFResultBox::kTagAgain));
    expectBackOnTheMap();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].first, MFUtils::getStringBykey("f_no_power"));
    EXPECT_EQ(toasts[0].second, 1);

    // Second refusal: with power back at 5, only the unknown gate ID can stop the replay.
    MFUtils::setAixing(5);
    MFGateConf unknown;
    unknown.m_ID = 999999;
    gate = &unknown;
    open(1, 1, 1, 10, 0, 0, 0);
    seconds(1.2f);
    press(button(MFResultBox::kTagAgain));
    EXPECT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(NBSixthLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(ResultBox, ALossShowsOnlyItsTitleAndReturnsAfterTwoAndAHalfSeconds) {
    // Loaded to show a difference: the buttons of a win drop this sheet, while the return after a
    // loss leaves it in place.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("skill_1002.plist");
    // Rewards are passed in although a loss must show none of them; the panel stays null until the
    // end.
    open(2, 2, 2, 10, 5, 0, 0);
    EXPECT_EQ(audio->count("playEffect music/music_loss.mp3"), 1u);
    // The last child but the picture of the still box on top.
    const auto& children = box->getChildren();
    engine::Node* title = children[children.size() - 2];
    seconds(0.25f);
    EXPECT_GT(title->getScale(), 0.1f);
    EXPECT_LT(title->getScale(), 1.0f); // still growing
    seconds(0.3f);
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
    // 0.25 + 0.3 + 1.85 makes 2.4 s, just short of the 2.5 s limit, so the battle is still there.
    // The 0.2 s further down brings it to 2.6 s and past the limit.
    seconds(1.85f);
    EXPECT_EQ(box->panel(), nullptr);
    EXPECT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 1u);
    seconds(0.2f);
    expectBackOnTheMap();
    EXPECT_EQ(mainScreens, std::vector<bool>{false});
    EXPECT_TRUE(skillSheetLoaded());
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "showADD"), 0); // no reward lines, no ad
}

TEST_F(ResultBox, AWinThatOpenedAMissionNamesItAndTurnsTheMapToIt) {
    // The mission expected to open is the one numbered after the gate's own; its name has to
    // appear in the toast.
    const MFMissionConf* next =
        MFMissionConfList::getInstance()->getMissionConfByID(gate->m_belongMissionId + 1);
    ASSERT_NE(next, nullptr);
    // open() runs no time, so the flag is set well before the toast, which comes between 1.0 and
    // 1.2 s.
    open(1, 3, 3, 10, 0, 0, 0)->setNewMissionOpened(true);
    seconds(1.0f);
    EXPECT_TRUE(toasts.empty());
    seconds(0.2f);
    ASSERT_EQ(toasts.size(), 1u);
    ASSERT_EQ(MFUtils::getLanType(), 3) << "the test run's language";
    EXPECT_EQ(toasts[0].first, "Unlocked: " + next->m_name);
    EXPECT_EQ(toasts[0].second, 3);
    press(button(MFResultBox::kTagSure));
    // An ordinary exit records false here; true goes with a newly opened mission.
    EXPECT_EQ(mainScreens, std::vector<bool>{true});
}

} // namespace

namespace {

// The same boxes in a run whose host speaks simplified Chinese.
class ResultBoxChinese : public ResultBox {
  protected:
    void SetUp() override {
        // Set ahead of the base SetUp() so that the run starts in this language.
        hostLanguage = "zh-CN";
        ResultBox::SetUp();
        if (IsSkipped()) return;
    }
    // Returns the first label among the button's children, or an empty string if it has none. The
    // button must not be null, so the panel has to be up.
    static std::string captionOf(const MFButton* button) {
        for (engine::Node* child : button->getChildren())
            if (auto* label = dynamic_cast<MFLabelTTF*>(child)) return label->getString();
        return {};
    }
};

TEST_F(ResultBoxChinese, CaptionsAndTheNewMissionToastAreInChinese) {
    ASSERT_EQ(MFUtils::getLanType(), 1);
    const MFMissionConf* next =
        MFMissionConfList::getInstance()->getMissionConfByID(gate->m_belongMissionId + 1);
    ASSERT_NE(next, nullptr);
    open(1, 3, 3, 10, 0, 0, 0)->setNewMissionOpened(true);
    seconds(1.2f);
    EXPECT_EQ(captionOf(button(MFResultBox::kTagAgain)), "再一次");
    EXPECT_EQ(captionOf(button(MFResultBox::kTagSure)), "确定");
    ASSERT_EQ(toasts.size(), 1u);
    // The Chinese text joins the word and the name directly, where the English one has a colon and
    // a space.
    EXPECT_EQ(toasts[0].first, "解锁" + next->m_name);
}

} // namespace
