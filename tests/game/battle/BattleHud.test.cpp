/*
 * Drives a battle layer with touches, board events and fight events, and checks how the buttons,
 * goal counters, life bars, power gauge, insect and end of the gate answer. Each test opens the
 * layer through openHud, so the gate's fields are set before that call. Presses reach the buttons
 * as touches, while removeAt and setLife feed the session or the fight and then play the session's
 * events, which is how labels, insect and results catch up. Shops, guides, banners and results end
 * in HudBoxes, where the tests count them.
 */
#include "battle/BattleHud.h"

#include "BattleSupport.h"
#include "battle/BattleFight.h"
#include "battle/GateEnd.h"
#include "battle/MFGetSprite.h"
#include "battle/MFInsectSprite.h"
#include "data/JsonRead.h"
#include "platform/RecordingHostBridge.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "state/MFUserData.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/services/NotificationCenter.h"

#include <json/reader.h>

#include <algorithm>
#include <vector>

using namespace battletest;

namespace {

// kLineBoard with a chest in the middle, where nothing below it can move.
const std::string kChestBoard = R"(
0 1 2 3 4 5 0
2 3 4 5 0 1 2
4 5 0 1 2 3 4
0 1 2 C 4 5 0
2 3 4 5 0 1 2
4 5 1 4 2 3 4
0 0 3 0 4 5 1
)";

// Expected place of one button in the row. item names the saved item whose count the button shows;
// 0 marks the pause button, whose count the tests skip.
struct ButtonPlace {
    int tag;
    float x;
    int item;
};
// The gaps grow from 100 to 103, so x is listed instead of being reckoned from the index.
constexpr ButtonPlace kButtons[] = {
    {BattleHud::kPause, 52, 0},
    {BattleHud::kHammer, 152, BattleHud::kHammerItem},
    {BattleHud::kLife, 253, BattleHud::kLifeItem},
    {BattleHud::kSkillTile, 355, BattleHud::kSkillTileItem},
    {BattleHud::kChange, 457, BattleHud::kChangeItem},
    {BattleHud::kReshuffle, 560, BattleHud::kReshuffleItem},
};

// The guide's close places the insect; the boss stays still unless a test starts it.
class HudBoxes final : public BattlePortsDouble {
  public:
    // Guides opened after a loss, counted just when no gate comes with them.
    int lossGuides = 0;
    // Answers a goals guide from inside the call, as if the player had closed it at once. A goals
    // guide without a gate posts nothing, so no insect is placed for it.
    void openGuide(const MFGateConf* gate, GuideKind kind) override {
        BattlePortsDouble::openGuide(gate, kind);
        if (kind == GuideKind::BattleGoals && gate)
            engine::NotificationCenter::instance().post("ADD_INSERT_RUN");
        if (kind == GuideKind::AfterLoss && !gate) ++lossGuides;
    }
};

// Wires the doubles in and gives the tests shortcuts for a blow, a removed tile or a finger. The
// reference members are aliases of fields in hudBoxes, so hudBoxes has to stay declared above
// them: members are initialised in the order of their declaration.
class Hud : public BattleTest {
  protected:
    HudBoxes hudBoxes;
    int& pauses = hudBoxes.pauses;
    int& banners = hudBoxes.banners;
    int& lossGuides = hudBoxes.lossGuides;
    // An alias too, so results.clear() between the cases of a loop empties the double's own list.
    std::vector<battle::GateResult>& results = hudBoxes.results;
    // Shops of other kinds are also noted in hudBoxes.shops, so the kind has to be compared; the
    // size of the list would not do.
    int itemShops() const {
        return static_cast<int>(std::count(hudBoxes.shops.begin(), hudBoxes.shops.end(), ShopKind::Items));
    }
    // GATE_DATA_CHANGE posts seen since SetUp. Loops over cases do not reset it, so it adds up
    // across them.
    int dataChanges = 0;
    // Not owned: HostBridge holds the bridge from SetUp until TearDown replaces it, and the
    // pointer is good for that span alone.
    RecordingHostBridge* host = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        // A skip in the base set-up just returns from that call, so without this check the wiring
        // below would still go on.
        if (IsSkipped()) return;
        auto bridge = std::make_unique<RecordingHostBridge>();
        // Taken before the move, which leaves `bridge` empty.
        host = bridge.get();
        HostBridge::setInstance(std::move(bridge));
        GameSession::current().wire({hudBoxes, screens});
        engine::NotificationCenter::instance().addObserver(this, "GATE_DATA_CHANGE",
                                                           [this] { ++dataChanges; });
    }
    void TearDown() override {
        // The observer's callback holds `this`, so it has to go before the fixture does. The
        // bridge is dropped last, so the base tear-down still runs with one in place.
        engine::NotificationCenter::instance().removeAllObservers(this);
        BattleTest::TearDown();
        HostBridge::setInstance(nullptr);
    }

    // Goes from a gate to a battle ready for input: opens the board, starts the log that count()
    // and first() are checked against, and lets two frames pass.
    gameMainLayer* openHud(const std::string& board = kLineBoard) {
        open(board);
        recordBoardEvents();
        frames(2);
        return layer;
    }
    battle::FightModel& fight() const { return layer->fight().model(); }
    // Brings a life to `life` as a blow would.
    void setLife(int target, int life) {
        // The model takes a change, not a new value: going from 1000 to 300 passes -700, and a
        // life that is already right passes 0.
        fight().playHurtAndLife(target, life - fight().fighter(target).life);
        // No time passes, so the boss's timer and the insect do not move on. Playing the events
        // afterwards carries the new life to the labels and, at 0, ends the gate.
        layer->session().advance(0);
        layer->playSessionEvents();
    }
    // A tile removed at `cell`, as the board reports it.
    void removeAt(int cell, int kind = 1) {
        BoardEvent removed{BoardEventType::TileRemoved};
        removed.cell = cell;
        removed.kind = kind;
        // Goes to the session alone. The board's model keeps its tile, so a test can report a cell
        // at will, without a move that would clear it.
        layer->session().onBoardEvent(removed);
        layer->playSessionEvents();
    }
    // Null once the insect has died, so ask again after each hit instead of keeping the pointer.
    const battle::InsectModel* insectModel() const { return layer->session().insect(); }
    MFButton* button(int tag) const { return layer->hud().button(tag); }
    // A tap on the button, as a finger would make it.
    void press(int tag) {
        // The position serves as the touch point as it is, because the buttons are direct children
        // of the layer.
        const engine::Vec2 at = button(tag)->getPosition();
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }
    // Looks at the layer's direct children, not at nodes deeper down.
    int childrenOf(const std::function<bool(engine::Node*)>& is) const {
        const auto& children = layer->getChildren();
        return static_cast<int>(
            std::count_if(children.begin(), children.end(),
                          [&](const engine::RefPtr<engine::Node>& c) { return is(c.get()); }));
    }
    // Counts nodes instead of asking the hud, whose single insect pointer could not show that a
    // second one had been added.
    int insects() const {
        return childrenOf([](engine::Node* n) { return dynamic_cast<MFInsectSprite*>(n) != nullptr; });
    }
};

} // namespace

TEST_F(Hud, ButtonsSitInARowAndShowTheSavedCounts) {
    // Each item is saved with its button's own tag as the count, so a button showing another
    // item's count would be caught.
    for (const ButtonPlace& place : kButtons)
        if (place.item) MFUtils::setDaojuNum(place.item, place.tag);
    openHud();
    for (const ButtonPlace& place : kButtons) {
        SCOPED_TRACE(place.tag);
        MFButton* b = button(place.tag);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getTag(), place.tag);
        EXPECT_EQ(b->getParent(), layer);
        EXPECT_EQ(b->getZOrder(), gameMainLayer::kZButtons);
        EXPECT_EQ(b->getPosition(), engine::Vec2(place.x, 55));
        EXPECT_EQ(b->getTouchPriority(), BattleHud::kButtonPriority);
        if (place.item) {
            EXPECT_EQ(b->getNum(), place.tag);
        }
    }
    // An open button learns of a new count through DAOJU_NUM_CHANGE, and has to show the saved 9
    // as soon as the post returns.
    MFUtils::setDaojuNum(BattleHud::kHammerItem, 9);
    engine::NotificationCenter::instance().post("DAOJU_NUM_CHANGE");
    EXPECT_EQ(button(BattleHud::kHammer)->getNum(), 9);
}

// Two hammers are saved so that one spent can be told from all spent. Arming changes the mark and
// the touch mode but not the count, which falls from 2 to 1 when the tile breaks.
TEST_F(Hud, HammerIsArmedThenSpentOnceOnTheTileItBreaks) {
    MFUtils::setDaojuNum(BattleHud::kHammerItem, 2);
    openHud();
    press(BattleHud::kHammer);
    MFButton* hammer = button(BattleHud::kHammer);
    EXPECT_TRUE(hammer->isArmed());
    EXPECT_NE(hammer->getChildByTag(BattleHud::kArmedTag), nullptr);
    EXPECT_EQ(layer->model().touchMode(), 1);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kHammerItem), 2);

    tap(3, 3);
    EXPECT_EQ(count(BoardEventType::HammerUsed), 1);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kHammerItem), 1);
    EXPECT_EQ(hammer->getNum(), 1);
    EXPECT_FALSE(hammer->isArmed());
    EXPECT_EQ(hammer->getChildByTag(BattleHud::kArmedTag), nullptr);
    EXPECT_EQ(layer->model().touchMode(), 0);
    ASSERT_TRUE(settle());
    // The hammer is down again, so this is a plain tap and the count stays at 1.
    tap(2, 2);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kHammerItem), 1);
}

// A second press takes the hammer back. A chest cannot be broken, and there the hammer stays
// armed, so the player can still use it on another tile.
TEST_F(Hud, HammerPressedTwiceOrOnAChestSpendsNothing) {
    MFUtils::setDaojuNum(BattleHud::kHammerItem, 1);
    openHud(kChestBoard);
    press(BattleHud::kHammer);
    press(BattleHud::kHammer);
    EXPECT_FALSE(button(BattleHud::kHammer)->isArmed());
    EXPECT_EQ(layer->model().touchMode(), 0);

    press(BattleHud::kHammer);
    tap(3, 3); // the chest
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kHammerItem), 1);
    EXPECT_TRUE(button(BattleHud::kHammer)->isArmed());
    EXPECT_EQ(layer->model().touchMode(), 1);
}

TEST_F(Hud, ChangeIsSpentWhenTheFreeSwapIsMade) {
    MFUtils::setDaojuNum(BattleHud::kChangeItem, 1);
    openHud();
    press(BattleHud::kChange);
    EXPECT_TRUE(button(BattleHud::kChange)->isArmed());
    // touchMode tells the armed items apart: 0 is none, 1 the hammer and 2 the change.
    EXPECT_EQ(layer->model().touchMode(), 2);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kChangeItem), 1);
    // The first tap picks a tile and the second makes the swap. The item is spent with the
    // ChangeUsed event, taking the count from 1 to 0, not when the button is pressed.
    tap(6, 0);
    tap(3, 3); // far away: only the armed change swaps it
    EXPECT_EQ(count(BoardEventType::ChangeUsed), 1);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kChangeItem), 0);
    EXPECT_EQ(button(BattleHud::kChange)->getNum(), 0);
    EXPECT_FALSE(button(BattleHud::kChange)->isArmed());
    EXPECT_EQ(layer->model().touchMode(), 0);
}

// touchMode holds one value, so two items cannot be armed together. The newcomer has to clear the
// other button's flag and its mark as well as the mode, or the row would show two armed items.
TEST_F(Hud, ArmingOneItemDisarmsTheOther) {
    MFUtils::setDaojuNum(BattleHud::kHammerItem, 1);
    MFUtils::setDaojuNum(BattleHud::kChangeItem, 1);
    openHud();
    press(BattleHud::kHammer);
    press(BattleHud::kChange);
    EXPECT_FALSE(button(BattleHud::kHammer)->isArmed());
    EXPECT_EQ(button(BattleHud::kHammer)->getChildByTag(BattleHud::kArmedTag), nullptr);
    EXPECT_TRUE(button(BattleHud::kChange)->isArmed());
    EXPECT_EQ(layer->model().touchMode(), 2);
    // Pausing takes back whatever is armed, so the mode returns to 0 while the box is open and the
    // boss's timer stands still.
    press(BattleHud::kPause);
    EXPECT_FALSE(button(BattleHud::kChange)->isArmed());
    EXPECT_EQ(layer->model().touchMode(), 0);
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(fight().boxOpen());
    EXPECT_FALSE(fight().bossTimerRunning());
}

// One item adds half the maximum and is cut off there: 300 + 500 gives 800, and 800 + 500 is held
// at 1000. At full life there is nothing to heal, so the press spends nothing and both items stay.
TEST_F(Hud, LifeItemHealsHalfTheMaximumUpToIt) {
    // Per mille of the maximum before and after, and the items left of 2.
    struct Case {
        int before, after, itemsLeft;
    } cases[] = {{300, 800, 1}, {800, 1000, 1}, {1000, 1000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        MFUtils::setDaojuNum(BattleHud::kLifeItem, 2);
        openHud();
        const int maximum = fight().hero().maxLife;
        ASSERT_GT(maximum, 0);
        // Multiplied before it is divided: 300 / 1000 alone would be 0 in whole numbers.
        setLife(battle::kTargetHero, maximum * c.before / 1000);
        press(BattleHud::kLife);
        // Both divisions round down. A maximum of 1001 at 300 per mille starts from 300 and gains
        // 500.
        const int expected = std::min(maximum, maximum * c.before / 1000 + maximum / 2);
        EXPECT_EQ(fight().hero().life, expected);
        // Holds the table to the reckoning: the rows listed as 1000, and no others, may reach the
        // maximum.
        EXPECT_EQ(c.after == 1000, expected == maximum);
        EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kLifeItem), c.itemsLeft);
        EXPECT_EQ(button(BattleHud::kLife)->getNum(), c.itemsLeft);
        EXPECT_EQ(layer->hud().heroLifeLabel()->getString(),
                  std::to_string(expected) + "/" + std::to_string(maximum));
        // The bar takes a whole percentage, so the division drops the rest. The product is made in
        // 64 bits, as a large life times 100 could overflow an int.
        EXPECT_EQ(layer->hud().heroLifeBar()->getPercentage(),
                  static_cast<float>(int64_t{expected} * 100 / maximum));
        EXPECT_EQ(itemShops(), 0);
        director.purge();
    }
}

// No counts are saved here, so each of the five presses has to lead to the item shop, and none may
// heal the hero or arm a tool.
TEST_F(Hud, ItemWithNoneLeftOpensTheShopAndStopsTheBoss) {
    openHud();
    fight().continueGame();
    // Below the maximum, so that the life button has something to heal and cannot turn the press
    // away for a full life.
    setLife(battle::kTargetHero, fight().hero().maxLife / 2);
    for (int tag : {BattleHud::kHammer, BattleHud::kLife, BattleHud::kSkillTile, BattleHud::kChange,
                    BattleHud::kReshuffle}) {
        // Closes the box and sets the boss's timer going again. Otherwise the two checks below
        // would pass on what the previous press left behind.
        fight().continueGame(); // the shop closed
        press(tag);
        EXPECT_TRUE(fight().boxOpen()) << tag;
        EXPECT_FALSE(fight().bossTimerRunning()) << tag;
    }
    EXPECT_EQ(itemShops(), 5);
    EXPECT_EQ(fight().hero().life, fight().hero().maxLife / 2);
    EXPECT_EQ(layer->model().touchMode(), 0);
}

// The new tiles of a reshuffle still fade in; the skill tile is made among them at once.
TEST_F(Hud, SkillTileRightAfterAReshuffleIsMadeAtOnce) {
    MFUtils::setDaojuNum(BattleHud::kSkillTileItem, 1);
    MFUtils::setDaojuNum(BattleHud::kReshuffleItem, 1);
    openHud();
    // Lets the opening finish first, so the reshuffle is not refused because tiles are still
    // moving.
    ASSERT_TRUE(settle());
    press(BattleHud::kReshuffle);
    EXPECT_EQ(count(BoardEventType::Reshuffled), 1);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kReshuffleItem), 0);
    press(BattleHud::kSkillTile);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kSkillTileItem), 0);
    EXPECT_EQ(button(BattleHud::kSkillTile)->getNum(), 0);
    ASSERT_EQ(count(BoardEventType::SpecialCreated), 1);
    // The test does not choose the tile, so the cell comes from the event, and the node there must
    // already look like a skill tile.
    const BoardEvent* special = first(BoardEventType::SpecialCreated);
    EXPECT_EQ(layer->tileAt(special->cell)->getDisplayMode(), DisplayMode::Skill);
}

// A refused press neither spends nor arms. The reshuffle is pressed again once the board has
// settled, which shows that the motion was the reason and not the button.
TEST_F(Hud, PressesWhileTilesMoveAreIgnored) {
    MFUtils::setDaojuNum(BattleHud::kReshuffleItem, 1);
    MFUtils::setDaojuNum(BattleHud::kHammerItem, 1);
    openHud();
    drag(0, 3, 0, 2);
    press(BattleHud::kReshuffle);
    press(BattleHud::kHammer);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kReshuffleItem), 1);
    EXPECT_FALSE(button(BattleHud::kHammer)->isArmed());
    EXPECT_EQ(count(BoardEventType::Reshuffled), 0);
    ASSERT_TRUE(settle());
    press(BattleHud::kReshuffle);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kReshuffleItem), 0);
}

TEST_F(Hud, PressesWhileASkillTileWaitsAreIgnored) {
    MFUtils::setDaojuNum(BattleHud::kReshuffleItem, 1);
    std::string board = kLineBoard;
    // The first line of the text is row 6 and its first entry column 0, so the S lands on cell (6,
    // 0), the one tapped below.
    board.replace(board.find("0 1 2 3 4 5 0"), 1, "S");
    openHud(board);
    tap(6, 0);
    ASSERT_EQ(count(BoardEventType::SkillTileTapped), 1);
    frames(46); // 0.77 s: the banner has gone, the tile has not fired yet
    press(BattleHud::kReshuffle);
    EXPECT_EQ(count(BoardEventType::Reshuffled), 0);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kReshuffleItem), 1);
    // This makes 56 frames since the tap, 0.93 s, by which time the tile must have fired.
    frames(10);
    EXPECT_EQ(count(BoardEventType::SkillFired), 1);
}

// Counters stand 100 apart around x 320, so n of them begin at 320 - 50 * (n - 1): four begin at
// 170. Pairs that cannot be shown are left out before the row is laid, so {9, 3} puts its one
// counter in the middle.
TEST_F(Hud, GoalCountersSitInARowAndHideTheTitle) {
    struct Case {
        std::vector<int> kinds, numbers;
        std::vector<float> xs;
    } cases[] = {
        {{}, {}, {}},
        {{2}, {5}, {320}},
        {{2, 6}, {5, 1}, {270, 370}},
        {{0, 1, 2}, {1, 2, 3}, {220, 320, 420}},
        {{0, 1, 2, 3}, {1, 2, 3, 4}, {170, 270, 370, 470}},
        {{1, 2}, {10}, {320}},   // arrays of unequal length pair up as far as both go
        {{9, 3}, {4, 4}, {320}}, // no tile has kind 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds.size());
        gate.m_getIndex = c.kinds;
        gate.m_getNum = c.numbers;
        openHud();
        const auto& counters = layer->hud().getSprites();
        ASSERT_EQ(counters.size(), c.xs.size());
        for (size_t i = 0; i < counters.size(); ++i) {
            EXPECT_FLOAT_EQ(counters[i]->getPositionX(), c.xs[i]);
            EXPECT_FLOAT_EQ(counters[i]->getPositionY(), director.winSize().height - 40);
            EXPECT_EQ(counters[i]->getZOrder(), gameMainLayer::kZGoals);
            EXPECT_EQ(counters[i]->getTarget(), counters[i]->getNum());
        }
        // The title and the counters exclude each other; the title is visible just in the case
        // without goals.
        EXPECT_EQ(layer->fightTitle()->isVisible(), counters.empty());
        director.purge();
    }
}

TEST_F(Hud, GoalCounterFallsWithEveryRemovedTileOfItsKindAndStopsAtZero) {
    gate.m_getIndex = {0, 4};
    // 40 leaves the first counter well above zero after the line's three tiles, while a single
    // removed 4 is enough to finish the second.
    gate.m_getNum = {40, 1};
    openHud();
    MFGetSprite* zeros = layer->hud().getSprites()[0];
    MFGetSprite* fours = layer->hud().getSprites()[1];
    drag(0, 3, 0, 2);
    ASSERT_TRUE(settle());
    auto removed = [this](int kind) {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [kind](const BoardEvent& e) {
            return e.type == BoardEventType::TileRemoved && e.kind == kind;
        }));
    };
    ASSERT_GE(removed(0), 3);
    EXPECT_EQ(zeros->getNum(), 40 - removed(0));
    ASSERT_NE(zeros->getChildByTag(MFGetSprite::kNumTag), nullptr);
    // The drag's own line is made of zeros. Whether a 4 goes too depends on the cascade, so this
    // part is conditional, and setNum(0) below reaches the tick either way.
    if (removed(4) > 0) {
        EXPECT_EQ(fours->getNum(), 0);
        EXPECT_EQ(fours->getChildByTag(MFGetSprite::kNumTag), nullptr);
        EXPECT_NE(fours->getChildByTag(MFGetSprite::kTickTag), nullptr);
    }
    fours->setNum(0);
    EXPECT_EQ(fours->getNum(), 0);
    EXPECT_NE(fours->getChildByTag(MFGetSprite::kTickTag), nullptr);
    // setNum above changed the counter alone, so what is left of the second goal is read from the
    // session and not from fours.
    EXPECT_EQ(layer->session().goalsLeft(), zeros->getNum() + layer->session().goals()[1].left);
}

TEST_F(Hud, GaugeShowsThePowerOfTheLatestPass) {
    openHud();
    engine::ProgressTimer* gauge = layer->hud().powerBar();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getPercentage(), 0);
    EXPECT_EQ(gauge->getZOrder(), gameMainLayer::kZHudLabels);
    drag(0, 3, 0, 2);
    ASSERT_TRUE(settle());
    // The log is in the order of events, so the loop ends with the power of the last pass, the one
    // the gauge must still show.
    int power = 0;
    for (const BoardEvent& e : log)
        if (e.type == BoardEventType::RemovalPass) power = e.power;
    ASSERT_GE(power, 3);
    // A power of 120 fills the gauge, in whole per cent: 60 gives 50, and 3 gives 300 / 120 = 2.
    EXPECT_EQ(gauge->getPercentage(), static_cast<float>(power * 100 / 120));
}

// A rampage zeroes the power with no pass to tell it; the board at rest tells it instead.
TEST_F(Hud, GaugeShowsThePowerOfTheBoardAtRest) {
    openHud();
    engine::ProgressTimer* gauge = layer->hud().powerBar();
    ASSERT_NE(gauge, nullptr);
    BoardEvent pass{BoardEventType::RemovalPass};
    pass.power = 60;
    layer->hud().onBoardEvent(pass);
    EXPECT_EQ(gauge->getPercentage(), 50);
    layer->hud().onBoardEvent(BoardEvent{BoardEventType::Settled}); // power 0
    EXPECT_EQ(gauge->getPercentage(), 0);
}

TEST_F(Hud, RampageShowsItsBanner) {
    openHud();
    // Given to the hud directly, so no rampage has to be brought about on the board.
    layer->hud().onBoardEvent(BoardEvent{BoardEventType::RampageStarted});
    EXPECT_EQ(banners, 1);
}

TEST_F(Hud, LifeLabelsAndBarsShowTheFight) {
    openHud();
    BattleHud& hud = layer->hud();
    // References, so that hero.life read after setLife is the new value and not the one at the
    // opening.
    const battle::Fighter& hero = fight().hero();
    const battle::Fighter& boss = fight().boss();
    ASSERT_NE(hud.heroLifeLabel(), nullptr);
    EXPECT_EQ(hud.heroLifeLabel()->getString(),
              std::to_string(hero.life) + "/" + std::to_string(hero.maxLife));
    EXPECT_EQ(hud.bossLifeLabel()->getString(),
              std::to_string(boss.life) + "/" + std::to_string(boss.maxLife));
    EXPECT_EQ(hud.heroLifeBar()->getPercentage(), 100);
    setLife(battle::kTargetHero, hero.maxLife * 64 / 100);
    EXPECT_EQ(hud.heroLifeLabel()->getString(),
              std::to_string(hero.life) + "/" + std::to_string(hero.maxLife));
    EXPECT_EQ(hud.heroLifeBar()->getPercentage(),
              static_cast<float>(int64_t{hero.life} * 100 / hero.maxLife));
    // Hands the hud a change without going through the fight model, which allows values such as a
    // negative life or a maximum of 0.
    auto lifeChanged = [&hud](int side, int life, int maxLife) {
        battle::FightEvent event{battle::FightEventType::LifeChanged};
        event.side = side;
        event.life = life;
        event.maxLife = maxLife;
        hud.onFightEvent(event);
    };
    // A life below zero is shown as 0, in the label as well as in the bar.
    lifeChanged(battle::kTargetBoss, -30, 2280);
    EXPECT_EQ(hud.bossLifeLabel()->getString(), "0/2280");
    EXPECT_EQ(hud.bossLifeBar()->getPercentage(), 0);
    // With a maximum of 0 there is no percentage to work out: the bar has to be empty, with no
    // division by zero.
    lifeChanged(battle::kTargetHero, 5, 0);
    EXPECT_EQ(hud.heroLifeBar()->getPercentage(), 0);
    // The places belong to an area 960 high, centred on the screen. At a height of 1138, top is 89
    // and the labels stand at 777.
    const float top = (director.winSize().height - 960) / 2;
    EXPECT_EQ(hud.heroLifeLabel()->getPosition(), engine::Vec2(122, top + 688));
    EXPECT_EQ(hud.bossLifeLabel()->getPosition(), engine::Vec2(507, top + 688));
    EXPECT_EQ(hud.heroLifeLabel()->getZOrder(), gameMainLayer::kZHudLabels);
    // Anchored at the middle of its right edge, so its position names the right end of the bar.
    EXPECT_EQ(hud.bossLifeBar()->getAnchorPoint(), engine::Vec2(1, 0.5f));
}

// ---- insect ----

TEST_F(Hud, InsectIsPlacedOnceAndCrawlsOneCellPerStep) {
    gate.m_insertId = 1;
    gate.m_insertLife = 6;
    // Seconds for one cell. The 200 frames below last 3.33 s, enough for six whole steps, and the
    // limits of 5 and 7 allow one either way.
    gate.m_insertSpeed = 0.5f;
    openHud(); // the guide's close placed it
    // The insect is already there, so a second post must add nothing.
    engine::NotificationCenter::instance().post("ADD_INSERT_RUN");
    EXPECT_EQ(insects(), 1);
    MFInsectSprite* insect = layer->hud().insect();
    ASSERT_NE(insect, nullptr);
    ASSERT_NE(insectModel(), nullptr);
    EXPECT_TRUE(layer->session().hasInsect());
    EXPECT_EQ(insect->getZOrder(), gameMainLayer::kZInsect);
    EXPECT_EQ(insectModel()->life(), 6);
    EXPECT_EQ(insectModel()->maxLife(), 6);
    EXPECT_EQ(insect->getConfId(), 1);
    // The middle of the 7 x 7 board: 3 * 7 + 3.
    EXPECT_EQ(insectModel()->pos(), 24);
    // Each step ends on the centre of a neighbouring cell, then the next one starts.
    int steps = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const int from = insectModel()->pos();
        frames(1);
        const int to = insectModel()->pos();
        if (to == from) continue;
        ++steps;
        // Within a row neighbours differ by 1, and between rows by 7, the width of the board.
        EXPECT_TRUE(to == from + 1 || to == from - 1 || to == from + 7 || to == from - 7)
            << from << " " << to;
        // It set off from there this frame: at most one frame's crawl (76 / 30) away.
        const engine::Vec2 centre = layer->positionOfItem(rowOf(to), colOf(to));
        EXPECT_NEAR(insect->getPositionX(), centre.x, 2.7f);
        EXPECT_NEAR(insect->getPositionY(), centre.y, 2.7f);
    }
    EXPECT_GE(steps, 5);
    EXPECT_LE(steps, 7);
}

TEST_F(Hud, InsectLosesALifeForEachNeighbourRemovedAndDies) {
    gate.m_insertId = 1;
    gate.m_insertLife = 3;
    openHud();
    MFInsectSprite* insect = layer->hud().insect();
    ASSERT_NE(insect, nullptr);
    ASSERT_EQ(insectModel()->pos(), 24);
    removeAt(24); // its own cell
    // Neither cell is a neighbour of 24: one is the insect's own, and 27 lies three cells along
    // the same row. Life stays at 3 and no bubble appears.
    removeAt(27);
    EXPECT_EQ(insectModel()->life(), 3);
    EXPECT_EQ(insect->getChildByTag(MFInsectSprite::kBubbleTag), nullptr);
    // 24 - 7, the cell next to it in the neighbouring row.
    removeAt(17);
    EXPECT_EQ(insectModel()->life(), 2);
    engine::Node* bubble = insect->getChildByTag(MFInsectSprite::kBubbleTag);
    ASSERT_NE(bubble, nullptr);
    // 0.83 s, longer than the bubble stays.
    frames(50);
    EXPECT_EQ(insect->getChildByTag(MFInsectSprite::kBubbleTag), nullptr);
    // The insect has to count as standing on 24 still, 52 frames after the opening, for 25 and 31
    // to be its neighbours. They take the last two lives, and `insect` is not used again after
    // that.
    removeAt(25);
    removeAt(31);
    EXPECT_EQ(layer->hud().insect(), nullptr);
    EXPECT_EQ(insectModel(), nullptr);
    EXPECT_EQ(insects(), 0);
    // Stays true after the death, unlike insect(), which turns null: it tells that the gate had an
    // insect, not that one is alive.
    EXPECT_TRUE(layer->session().hasInsect());
    removeAt(23); // hits after death change nothing
    // Placed once: a later guide close brings no second insect.
    engine::NotificationCenter::instance().post("ADD_INSERT_RUN");
    EXPECT_EQ(insects(), 0);
}

TEST_F(Hud, InsectWithoutLifeIsNotPlacedAndTheGateStaysWinnable) {
    // The third value is a JSON string, not a number, and has to mean no life just as 0 and -2 do.
    for (const char* life : {"0", "-2", "\"3\""}) {
        SCOPED_TRACE(life);
        Json::Value record;
        ASSERT_TRUE(Json::Reader().parse(
            std::string(R"({"ID": 101, "insertId": 1, "insertLife": )") + life + "}", record));
        // Goes through the gate's own reader, so the test covers what a record yields and not a
        // field filled in by hand.
        const engine::RefPtr<MFGateConf> read =
            MFGateConf::fromRecord(JsonRead::ConfRecord(record, "gate.txt", 0));
        gate.m_insertId = read->m_insertId;
        gate.m_insertLife = read->m_insertLife;
        results.clear();
        openHud();
        EXPECT_EQ(insects(), 0);
        EXPECT_FALSE(layer->session().hasInsect());
        // An insect counted as alive would turn this kill into a loss, so the win shows that none
        // is waited for.
        setLife(battle::kTargetBoss, 0);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].won());
        director.purge();
    }
}

TEST_F(Hud, InsectWithABadSpeedCrawlsAtOneCellASecond) {
    for (const char* speed : {"0", "-1.5", "\"2\""}) {
        SCOPED_TRACE(speed);
        Json::Value record;
        ASSERT_TRUE(
            Json::Reader().parse(std::string(R"({"ID": 101, "insertSpeed": )") + speed + "}", record));
        // Read from a record again, so the string passes through the same reader as the two
        // numbers.
        gate.m_insertSpeed =
            MFGateConf::fromRecord(JsonRead::ConfRecord(record, "gate.txt", 0))->m_insertSpeed;
        gate.m_insertId = 1;
        gate.m_insertLife = 3;
        openHud();
        ASSERT_NE(layer->hud().insect(), nullptr);
        int steps = 0;
        for (int frame = 0; frame < 600; ++frame) {
            const int from = insectModel()->pos();
            frames(1);
            // Adds 1 for each frame in which the insect changed its cell.
            steps += insectModel()->pos() != from;
        }
        // The tenth step can fall just behind the last frame, so nine are enough.
        EXPECT_GE(steps, 9); // ten seconds, one cell a second
        EXPECT_LE(steps, 10);
        director.purge();
    }
}

// ---- end of the gate ----

TEST_F(Hud, EndOfGateRunsOnceAndSavesTheWin) {
    MFUserData::getInstance()->setPower(4);
    openHud();
    // Three quarters of the life left are worth the three stars checked below.
    setLife(battle::kTargetHero, fight().hero().maxLife * 3 / 4);
    setLife(battle::kTargetBoss, 0); // the boss falls: the session ends the gate
    // Gives a second end the chance to show itself; the results must still hold one entry.
    frames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].won());
    EXPECT_EQ(results[0].stars, 3);
    EXPECT_EQ(MFUtils::getGateStar(gate.m_ID), 3);
    EXPECT_EQ(MFUtils::getAixing(), 3);
    EXPECT_EQ(dataChanges, 1);
    EXPECT_TRUE(layer->hud().isEnded());
    EXPECT_EQ(lossGuides, 0);
    // The board stops and the buttons take no more presses.
    MFUtils::setDaojuNum(BattleHud::kReshuffleItem, 1);
    // An item is in stock, so a count that stays at 1 shows that the press was refused and not
    // that there was nothing to spend.
    press(BattleHud::kReshuffle);
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kReshuffleItem), 1);
}

// The first three cases each leave one thing undone when the boss falls: a goal, ice or a living
// insect. In the last nothing is left to do, but the hero falls instead.
TEST_F(Hud, BossKilledWithWorkLeftIsALoss) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"goal", [this] { gate.m_getIndex = {1}, gate.m_getNum = {1}; }},
        {"ice", [this] { gate.m_fillB[20] = 1; }},
        {"insect", [this] { gate.m_insertId = 1, gate.m_insertLife = 5; }},
        {"hero dead", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The gate outlives each round, so what earlier cases set has to be cleared first.
        // Otherwise the ice case would already be lost through the goal of the case before it.
        gate.m_getIndex.clear();
        gate.m_getNum.clear();
        gate.m_fillB.fill(0);
        gate.m_insertId = 0;
        c.prepare();
        results.clear();
        host->calls.clear();
        lossGuides = 0;
        openHud({}); // the gate's own deal, with its ice
        const bool heroDies = std::string(c.what) == "hero dead";
        setLife(heroDies ? battle::kTargetHero : battle::kTargetBoss, 0);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].won());
        EXPECT_EQ(lossGuides, 1);
        EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "showADD"), 1);
        EXPECT_EQ(MFUtils::getGateStar(101), 0);
        // Not reset between the cases, so 0 also means that no earlier loss posted a change.
        EXPECT_EQ(dataChanges, 0);
        director.purge();
    }
}

TEST_F(Hud, KillingTheInsectFirstLetsTheBossKillWin) {
    gate.m_insertId = 1;
    gate.m_insertLife = 1;
    openHud();
    // 25 is next to the insect's cell 24, and one hit takes its single life.
    removeAt(25);
    ASSERT_EQ(layer->hud().insect(), nullptr);
    setLife(battle::kTargetBoss, 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].won());
}
