/*
 * Drives the guide box through its whole life: it opens with a gate and a kind, swallows touches
 * while not yet ready, turns or closes on taps, and posts its two closing notifications. The Guide
 * fixture records those posts in order, and the tests compare them with one expected list, which
 * catches a missing, swapped or repeated post. Layout tests read the bubble's children directly,
 * as text lines in its text holder or goal pictures beside it, and repeat per language. The last
 * test reaches the guide through a real battle and its ports. Time passes only by stepped frames,
 * so waits must precede the taps that rely on them.
 */
#include "overlays/MFGameGuideLayer.h"

#include "../StackFixture.h"

#include "battle/BattlePorts.h"
#include "battle/gameMainLayer.h"
#include "data/MFGateConf.h"
#include "data/MFGateConfList.h"

#include "shell/MFLabelTTF.h"

#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/services/NotificationCenter.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

class Guide : public StackFixture {
  protected:
    // Names in the order they were posted since the last clear; a guide that closed twice would
    // leave four entries.
    std::vector<std::string> posts;

    void SetUp() override {
        StackFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before going on.
        if (IsSkipped()) return;
        auto& notes = engine::NotificationCenter::instance();
        for (const char* name : {"GAME_CONTINUE", "ADD_INSERT_RUN"})
            notes.addObserver(this, name, [this, name] { posts.push_back(name); });
    }
    void TearDown() override {
        // The observers capture `this`, so they go before the fixture does; a later post would
        // otherwise call into a destroyed object.
        engine::NotificationCenter::instance().removeAllObservers(this);
        StackFixture::TearDown();
    }
    // Adds the guide to the layer and runs one frame, so callers see it already on stage. Earlier
    // guides are not removed here.
    MFGameGuideLayer* open(const MFGateConf* gate, int kind) {
        MFGameGuideLayer* guide = MFGameGuideLayer::create(gate, kind);
        EXPECT_NE(guide, nullptr);
        if (guide) NBSeventhHalfLayer::getInstance()->addChild(guide);
        step();
        return guide;
    }
    // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so 0.7
    // gives 42 even if the float product falls just below it.
    void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    static std::vector<float> lineHeights(const engine::Node* holder) {
        std::vector<float> out;
        for (const engine::Node* line : holder->getChildren())
            out.push_back(line->getPosition().y);
        return out;
    }
    // The goal pictures in the bubble, by their y, top first.
    static std::vector<float> goalHeights(const MFGameGuideLayer* guide) {
        // The text holder is a child of the bubble too, so it is left out by identity; whatever
        // else hangs there counts as a goal.
        std::vector<float> out;
        for (const engine::Node* child : guide->getBubble()->getChildren())
            if (child != guide->getTextHolder()) out.push_back(child->getPosition().y);
        return out;
    }
    static const std::vector<std::string> kClosePosts;
};

const std::vector<std::string> Guide::kClosePosts{"GAME_CONTINUE", "ADD_INSERT_RUN"};

TEST_F(Guide, SwallowsAtOnceShowsItsFigureAfterASecondAndTakesTapsFromOnePointEight) {
    MFGameGuideLayer* guide = open(nullptr, 2);
    int below = 0;
    // Listens one priority step behind the guide. `below` stays 0 as long as the guide swallows
    // the taps, including those made before it is ready.
    listen(MFGameGuideLayer::kTouchPriority + 1, below);
    engine::Node* figure = guide->getBubble()->getParent();
    EXPECT_FALSE(figure->isVisible());
    const size_t children = guide->getChildrenCount();
    tap({320, 480});
    seconds(1.0f);
    EXPECT_TRUE(figure->isVisible());
    EXPECT_EQ(guide->getChildrenCount(), children + 2) << "the dimmer and the picture of the still guide";
    seconds(0.7f);
    tap({320, 480});
    EXPECT_FALSE(guide->isReady());
    EXPECT_EQ(guide->getTaps(), 0);
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(below, 0);
    // 1.0 + 0.7 + 0.1 seconds make 1.8 since opening. The tap at about 1.7 must neither close the
    // guide nor count in getTaps().
    seconds(0.1f);
    EXPECT_TRUE(guide->isReady());
    tap({320, 480});
    EXPECT_EQ(posts, kClosePosts);
    EXPECT_EQ(NBSeventhHalfLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(Guide, TheHeroTipsNeedThreeTapsEveryOtherKindOne) {
    MFGateConf gate;
    struct Case {
        const MFGateConf* gate;
        int kind;
        int taps;
    };
    // Kind 3 and kind 0 without a gate would otherwise never close and lock the game.
    const Case cases[] = {{&gate, 0, 1},   {nullptr, 0, 1}, {nullptr, 1, 3},
                          {nullptr, 2, 1}, {nullptr, 3, 1}, {nullptr, 4, 1}};
    for (const Case& c : cases) {
        // Cleared for each case, because the posts of the case before would break both the empty
        // check and the exact comparison.
        posts.clear();
        open(c.gate, c.kind);
        seconds(MFGameGuideLayer::kReadyDelay);
        // Makes all taps but the last, which must stay silent. For three taps it runs twice; for
        // one tap it does not run.
        for (int tap = 1; tap < c.taps; ++tap) {
            // The loop variable `tap` hides the fixture's method of the same name, hence `this->`.
            this->tap({320, 480});
            EXPECT_TRUE(posts.empty()) << c.kind;
        }
        tap({320, 480});
        EXPECT_EQ(posts, kClosePosts) << c.kind;
        EXPECT_EQ(NBSeventhHalfLayer::getInstance()->getChildrenCount(), 0u) << c.kind;
    }
}

TEST_F(Guide, HeroTipsTurnTheirPagesInTheTextHolder) {
    MFGameGuideLayer* guide = open(nullptr, 1);
    const float bh = guide->getBubble()->getPreferredSize().height;
    // Lines start 48 below the bubble's top and follow 50 apart. The first page has three lines
    // and, after two taps, the third has two.
    EXPECT_EQ(lineHeights(guide->getTextHolder()), (std::vector<float>{bh - 48, bh - 98, bh - 148}));
    seconds(MFGameGuideLayer::kReadyDelay);
    tap({320, 480});
    const auto* first = dynamic_cast<MFLabelTTF*>(guide->getTextHolder()->getChildren().at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getString(), "Heroes can also \"Level up\".");
    tap({320, 480});
    EXPECT_EQ(lineHeights(guide->getTextHolder()), (std::vector<float>{bh - 48, bh - 98}));
    // Two taps have turned two pages and the guide is still open; a third would close it.
    EXPECT_EQ(guide->getTaps(), 2);
}

struct TipLanguage {
    const char* language;
    const char* firstLine;
    float size;
};
// Shown by its code, not its bytes (which hold pointers and change from run to run).
void PrintTo(const TipLanguage& tip, std::ostream* out) {
    *out << tip.language;
}

// The language is read once a run, so each language is its own case.
class GuideLanguage : public Guide, public ::testing::WithParamInterface<TipLanguage> {
  protected:
    void SetUp() override {
        Guide::SetUp();
        if (IsSkipped()) return;
        // Set after the base SetUp and before any guide is opened, so the texts are first asked
        // for in this case's language.
        host->language = GetParam().language;
    }
};

TEST_P(GuideLanguage, TipsAreSmallerInEnglishAndSimplifiedInEitherChinese) {
    const TipLanguage& c = GetParam();
    MFGameGuideLayer* guide = open(nullptr, 4);
    const auto* line = dynamic_cast<MFLabelTTF*>(guide->getTextHolder()->getChildren().at(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), c.firstLine);
    EXPECT_FLOAT_EQ(line->getFontSize(), c.size);
    EXPECT_EQ(line->getPosition().x, 96) << "the loss tips start further right";
}

// Every tip of every page stays within the bubble's frame and its own line.
TEST_P(GuideLanguage, EveryTipStaysInsideTheBubble) {
    for (int kind : {1, 2, 4}) {
        MFGameGuideLayer* guide = open(nullptr, kind);
        const engine::Size bubble = guide->getBubble()->getPreferredSize();
        seconds(MFGameGuideLayer::kReadyDelay);
        // Kind 1 has three pages to measure, the other two kinds one.
        for (int page = 0; page < (kind == 1 ? 3 : 1); ++page) {
            for (const engine::Node* tip : guide->getTextHolder()->getChildren()) {
                const auto* label = dynamic_cast<const MFLabelTTF*>(tip);
                ASSERT_NE(label, nullptr);
                const engine::Size size = label->getContentSize();
                // Takes x as the tip's left edge and keeps 30 free at the bubble's right side.
                EXPECT_LE(tip->getPosition().x + size.width, bubble.width - 30) << label->getString();
                // 50 is the distance between two lines, so a tip that wrapped to a taller block
                // would run into the next one.
                EXPECT_LE(size.height, 50) << label->getString();
            }
            // Taps only between pages, after pages 0 and 1. A tap on the last page would close the
            // guide, which is removed by hand below.
            if (kind == 1 && page < 2) tap({320, 480});
        }
        guide->removeFromParentAndCleanup(true);
    }
}

// The goal lines are pictures with words, drawn for the bubble's room: every one stays inside the
// frame, and none shrinks to a text much smaller than it was drawn at.
TEST_P(GuideLanguage, EveryGoalStaysInsideTheBubbleAtItsOwnSize) {
    // Three flags and an insert id add four goals to the two that a plain gate shows, which gives
    // the six counted at the end.
    MFGateConf all;
    all.m_hasIce = all.m_hasChestGoal = all.m_hasTileGoal = true;
    all.m_insertId = 1;
    MFGameGuideLayer* guide = open(&all, 0);
    const engine::Size bubble = guide->getBubble()->getPreferredSize();
    int goals = 0;
    for (const engine::Node* child : guide->getBubble()->getChildren()) {
        if (child == guide->getTextHolder()) continue;
        ++goals;
        EXPECT_LE(child->boundingBox().maxX(), bubble.width - 30)
            << "the goal at y " << child->getPosition().y;
        EXPECT_GE(child->getScaleX(), 0.85f) << "the goal at y " << child->getPosition().y;
    }
    // Without this count the loop would pass on a bubble that holds no goals.
    EXPECT_EQ(goals, 6);
}

INSTANTIATE_TEST_SUITE_P(Languages, GuideLanguage,
                         ::testing::Values(TipLanguage{"en", "Oh dear, a defeat! Never mind.", 26},
                                           TipLanguage{"zh-CN", "阿拉，失败了呢！没关系", 33},
                                           TipLanguage{"zh-TW", "阿拉，失败了呢！没关系", 33}),
                         // Named by the language code, so each case's name is the same in every run.
                         [](const ::testing::TestParamInfo<TipLanguage>& info) {
                             std::string name = info.param.language;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "zh-CN" becomes "zh_CN".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(Guide, GoalLinesCloseUpAndABubbleOfMoreThanFourGrowsDownwards) {
    MFGateConf none, chest, all;
    chest.m_hasChestGoal = true;
    all.m_hasIce = all.m_hasChestGoal = all.m_hasTileGoal = true;
    all.m_insertId = 1;
    MFGameGuideLayer* plain = open(&none, 0);
    const float bh = plain->getBubble()->getPreferredSize().height;
    EXPECT_EQ(goalHeights(plain), (std::vector<float>{bh - 32, bh - 81}));

    MFGameGuideLayer* chests = open(&chest, 0);
    EXPECT_EQ(chests->getBubble()->getPreferredSize().height, bh);
    // The chest goal takes the third place directly, with no gaps kept for the goals this gate
    // lacks.
    EXPECT_EQ(goalHeights(chests), (std::vector<float>{bh - 32, bh - 81, bh - 128}));

    MFGameGuideLayer* full = open(&all, 0);
    // Six goals are two more than four, and the bubble grows by 48 for each: 96. The last one, at
    // grown - 272, is at bh - 176, the height a fourth line has in the ungrown bubble.
    const float grown = bh + 96;
    EXPECT_EQ(full->getBubble()->getPreferredSize().height, grown);
    EXPECT_EQ(goalHeights(full), (std::vector<float>{grown - 32, grown - 81, grown - 128, grown - 176,
                                                     grown - 224, grown - 272}));
}

TEST_F(Guide, TwoFingersEndingInOneFrameCloseItOnce) {
    open(nullptr, 0);
    seconds(MFGameGuideLayer::kReadyDelay);
    // Both fingers go down and up with no frame stepped between. One tap is enough for this kind,
    // so the second release meets a guide that is already closing and must not post again.
    touch(engine::TouchPhase::Began, {100, 100}, 0);
    touch(engine::TouchPhase::Began, {500, 500}, 1);
    touch(engine::TouchPhase::Ended, {100, 100}, 0);
    touch(engine::TouchPhase::Ended, {500, 500}, 1);
    step(2);
    EXPECT_EQ(posts, kClosePosts);
    EXPECT_EQ(NBSeventhHalfLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(Guide, TheBattleWaitsUnderItsGoalsGuideAndALostGateGetsTheLossTips) {
    gameMainLayer* battle = gameMainLayer::create(MFGateConfList::getCopyConfByID(101));
    ASSERT_NE(battle, nullptr);
    NBFivethLayer::getInstance()->addChild(battle);
    step();
    MFGameGuideLayer* guide = nullptr;
    // The guide stands beside the battle on the same layer, not inside it, so it is found by type;
    // once it closes, one child is left.
    for (engine::Node* child : NBFivethLayer::getInstance()->getChildren())
        if (auto* found = dynamic_cast<MFGameGuideLayer*>(child)) guide = found;
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getKind(), 0);
    EXPECT_EQ(guide->getZOrder(), MFGameGuideLayer::kBattleZ);
    // Well past the delay before taps count, so the silence shows that the guide waits for a tap
    // and does not close by time.
    seconds(3);
    EXPECT_TRUE(posts.empty()) << "nothing starts the boss before the guide closes";
    tap({320, 480});
    EXPECT_EQ(posts, kClosePosts);
    EXPECT_EQ(NBFivethLayer::getInstance()->getChildrenCount(), 1u);

    battlePorts().openGuide(nullptr, GuideKind::AfterLoss);
    // Checked before the cast below, which indexes the first child and trusts its type. This guide
    // opens on another layer than the goals guide.
    ASSERT_EQ(NBSeventhHalfLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<MFGameGuideLayer*>(NBSeventhHalfLayer::getInstance()->getChildren()[0])->getKind(),
              4);
}

} // namespace
