/*
 * Checks the chooser that lists one mission's gates, counts their stars and starts a battle. A
 * test fills the store, and sometimes a mission table of its own, then open() builds the chooser
 * in the third layer and the helpers search its tree for header, buttons, stars and lock. A press
 * on an open gate leads either to a gameMainLayer in the fifth layer or to a toast when no power
 * is left. The grid and header show the store as it was when built, until GATE_DATA_CHANGE
 * rebuilds them.
 */
#include "screens/selectLayer.h"

#include "../ConfFiles.h"
#include "../StackFixture.h"

#include "battle/gameMainLayer.h"
#include "shell/MFButton.h"
#include "shell/Stars.h"

#include "engine/scene/LabelTTF.h"
#include "engine/services/NotificationCenter.h"

#include <algorithm>
#include <climits>

namespace {

class Chooser : public StackFixture {
  protected:
    selectLayer* open(int missionId) {
        selectLayer* chooser = selectLayer::create(missionId);
        EXPECT_NE(chooser, nullptr);
        if (chooser) NBThirdLayer::getInstance()->addChild(chooser);
        step();
        return chooser;
    }
    // Gives a readable word instead of dereferencing null, so a failed comparison says which part
    // was not found.
    static std::string header(const selectLayer* chooser) {
        const engine::Node* bg = chooser->getChildByTag(selectLayer::kStarHeaderTag);
        if (!bg) return "no header";
        const auto labels = all<engine::LabelTTF>(bg);
        return labels.empty() ? "no label" : labels.front()->getString();
    }
    // The gate buttons in grid order: rows from the top, left to right.
    static std::vector<MFButton*> gates(const selectLayer* chooser) {
        std::vector<MFButton*> out;
        for (engine::Node* child : chooser->getGridHolder()->getChildren())
            if (auto* button = dynamic_cast<MFButton*>(child)) out.push_back(button);
        // Does not rely on the order of the children. A larger y is higher on the screen and comes
        // first; x decides only between buttons with exactly the same y.
        std::sort(out.begin(), out.end(), [](const MFButton* a, const MFButton* b) {
            const engine::Vec2 p = a->getPosition(), q = b->getPosition();
            return p.y != q.y ? p.y > q.y : p.x < q.x;
        });
        return out;
    }
    // The earned stars of an open gate's button: its left-aligned row.
    static int earnedStars(const MFButton* button) {
        // The row is told from other star rows by its x of 13. The result -1 means there is no
        // such row, which differs from a row with 0 stars.
        for (engine::Node* child : button->getChildren())
            if (auto* row = dynamic_cast<Stars*>(child); row && row->getPosition().x == 13)
                return row->getNum();
        return -1;
    }
    // The lock is recognised by elimination: a child at z-order 40 that is neither a star row nor
    // a label. Anything else placed at that order would be taken for a lock.
    static bool hasLock(const MFButton* button) {
        for (engine::Node* child : button->getChildren())
            if (child->getZOrder() == 40 && !dynamic_cast<Stars*>(child) && !dynamic_cast<MFLabelTTF*>(child))
                return true;
        return false;
    }
    static engine::Vec2 centre(const MFButton* button) {
        return button->convertToWorldSpace(
            {button->getContentSize().width / 2, button->getContentSize().height / 2});
    }
    static gameMainLayer* battle() {
        for (engine::Node* child : NBFivethLayer::getInstance()->getChildren())
            if (auto* layer = dynamic_cast<gameMainLayer*>(child)) return layer;
        return nullptr;
    }
};

TEST_F(Chooser, ShowsSavedStarsLocksAndTheStarCount) {
    MFUtils::setMissionOpen(1);
    const struct { int gate, stars; } saved[] = {{101, 3}, {102, 2}, {103, 0}};
    for (const auto& s : saved) {
        MFUtils::setGateOpen(s.gate);
        MFUtils::setGateStar(s.gate, s.stars);
    }
    selectLayer* chooser = open(1);
    // 3 + 2 + 0 stars. The 30 is shown even for a mission without gates, so it does not come from
    // the number of buttons.
    EXPECT_EQ(header(chooser), "5/30");

    const auto buttons = gates(chooser);
    ASSERT_EQ(buttons.size(), 10u); // mission 1 of the pack has ten gates
    for (size_t k = 0; k < buttons.size(); ++k) {
        // Gates 101 to 103 were opened above and are the first three in grid order.
        const bool open = k < 3;
        EXPECT_EQ(buttons[k]->isEnabled(), open) << "gate " << k + 1;
        EXPECT_EQ(hasLock(buttons[k]), !open) << "gate " << k + 1;
        if (open) {
            EXPECT_EQ(buttons[k]->getTag(), saved[k].gate);
            EXPECT_EQ(earnedStars(buttons[k]), saved[k].stars);
            EXPECT_EQ(texts(buttons[k]), std::vector<std::string>{std::to_string(k + 1)});
        }
    }
    // Four to a row: rows of 4, 4 and 2.
    EXPECT_EQ(buttons[0]->getPosition(), engine::Vec2(106, 642));
    EXPECT_EQ(buttons[4]->getPosition(), engine::Vec2(106, 492));
    // Index 9 is the third row, second column: x = 106 + 150 and y = 642 - 2 * 150.
    EXPECT_EQ(buttons[9]->getPosition(), engine::Vec2(256, 342));
}

TEST_F(Chooser, AnOpenGateStartsTheBattleOnlyWithPowerLeft) {
    MFUtils::setMissionOpen(1);
    MFUtils::setGateOpen(101);
    struct Case {
        int power;
        bool battle;
    } cases[] = {{0, false}, {-3, false}, {1, true}};
    // A negative number in the store counts as no power, just like 0; a single point is enough.
    for (const Case& c : cases) {
        MFUtils::setAixing(c.power);
        selectLayer* chooser = open(1);
        tap(centre(gates(chooser).front()));
        EXPECT_EQ(battle() != nullptr, c.battle) << "power " << c.power;
        EXPECT_EQ(MFUtils::getAixing(), c.power) << "power is only taken by a won gate";
        if (c.battle) {
            EXPECT_FALSE(NBThirdLayer::getInstance()->isVisible()); // hidden under the battle
            EXPECT_EQ(chooser->getParent(), NBThirdLayer::getInstance());
            EXPECT_TRUE(toasts().empty());
        } else {
            ASSERT_EQ(toasts().size(), 1u);
            EXPECT_EQ(texts(toasts().front()), std::vector<std::string>{"体力不足！"});
        }
        // Battle, toast and chooser all go before the next case, which counts toasts and looks for
        // a battle from nothing.
        NBLayerStack::returnToMap();
        NBSeventhLayer::getInstance()->removeAllChildrenWithCleanup(true);
        NBThirdLayer::getInstance()->removeAllChildrenWithCleanup(true);
        step();
    }
}

TEST_F(Chooser, TwoFingersOnTwoGatesStartOneBattle) {
    MFUtils::setMissionOpen(1);
    MFUtils::setGateOpen(101);
    MFUtils::setGateOpen(102);
    // Enough power for both gates, so power cannot be what stops the second battle.
    MFUtils::setAixing(5);
    selectLayer* chooser = open(1);
    const auto buttons = gates(chooser);
    // Both fingers are down before either lifts, and no frame runs between the two releases. The
    // second release therefore arrives when the first has already started a battle.
    touch(engine::TouchPhase::Began, centre(buttons[0]), 0);
    touch(engine::TouchPhase::Began, centre(buttons[1]), 1);
    touch(engine::TouchPhase::Ended, centre(buttons[0]), 0);
    touch(engine::TouchPhase::Ended, centre(buttons[1]), 1);
    step();
    int battles = 0;
    // Counts every battle in the layer; battle() would stop at the first and hide a second one.
    for (engine::Node* child : NBFivethLayer::getInstance()->getChildren())
        battles += dynamic_cast<gameMainLayer*>(child) != nullptr;
    EXPECT_EQ(battles, 1);
}

TEST_F(Chooser, ANotificationRebuildsTheGridSoANewlyOpenedGateLosesItsLock) {
    MFUtils::setMissionOpen(1);
    MFUtils::setGateOpen(101);
    selectLayer* chooser = open(1);
    ASSERT_FALSE(gates(chooser)[1]->isEnabled());
    MFUtils::setGateOpen(102);
    MFUtils::setGateStar(101, 2);
    // The store alone changes nothing on the screen.
    EXPECT_FALSE(gates(chooser)[1]->isEnabled()) << "rebuilt without the notification";
    engine::NotificationCenter::instance().post("GATE_DATA_CHANGE");
    // Fetched again, because the buttons from before the notification belonged to the old grid.
    const auto buttons = gates(chooser);
    ASSERT_EQ(buttons.size(), 10u) << "the old grid is replaced, not added to";
    EXPECT_TRUE(buttons[1]->isEnabled());
    EXPECT_FALSE(hasLock(buttons[1]));
    EXPECT_EQ(buttons[1]->getTag(), 102);
    EXPECT_EQ(header(chooser), "2/30");
    // The header's label is replaced as well; a second one would lie over the first.
    EXPECT_EQ(all<engine::LabelTTF>(chooser->getChildByTag(selectLayer::kStarHeaderTag)).size(), 1u);
}

TEST_F(Chooser, BlocksTheMapAndItsBackButtonClosesIt) {
    int map = 0;
    // Plays the part of the map below: it counts the touches that get past the chooser.
    listen(-200, map);
    selectLayer* chooser = open(1);
    tap({600, 40}); // empty sky
    EXPECT_EQ(map, 0);
    // Read while the chooser is open and listening, hence one less after it has closed.
    const auto before = engine::NotificationCenter::instance().observerCount("GATE_DATA_CHANGE");
    tap({52, 220});
    EXPECT_EQ(NBThirdLayer::getInstance()->getChildrenCount(), 0u);
    (void)chooser; // freed with its layer's child
    EXPECT_EQ(engine::NotificationCenter::instance().observerCount("GATE_DATA_CHANGE"), before - 1);
    engine::NotificationCenter::instance().post("GATE_DATA_CHANGE"); // reaches no freed chooser
    // The same point as before now gets through, which shows that it was the chooser that held the
    // first tap back.
    tap({600, 40});
    EXPECT_EQ(map, 1);
}

TEST_F(Chooser, AnUnknownMissionShowsTheHeaderOverAnEmptyGrid) {
    // The table has no mission 99; the chooser is still created, with nothing to list.
    selectLayer* chooser = open(99);
    EXPECT_EQ(header(chooser), "0/30");
    EXPECT_TRUE(gates(chooser).empty());
}

// Stars of a damaged store add up within int, at both ends.
TEST_F(Chooser, DamagedStarsAddUpWithinInt) {
    ConfFiles conf(store.directory());
    conf.write("conf/mission.txt",
               R"({"missions": [{"ID": 1, "NAME": "a", "ENNAME": "a", "COPIES": [101, 102, 103]}]})");
    // Three gates with the same number each. Three times INT_MAX or INT_MIN does not fit an int,
    // so the sum stays at that end; 2 + 2 + 2 = 6 is the ordinary case.
    const struct {
        int stars;
        int total;
    } cases[] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {2, 6}};
    for (const auto& c : cases) {
        for (int gate : {101, 102, 103})
            MFUtils::setGateStar(gate, c.stars);
        // Static, so the sum is tested without building a chooser.
        EXPECT_EQ(selectLayer::missionStars(1), c.total) << c.stars;
    }
}

TEST_F(Chooser, AMissionWithoutGatesShowsNoStarsAndAnEmptyGrid) {
    ConfFiles conf(store.directory());
    // Unlike an unknown mission, this one exists and is open but lists no gates; the result on the
    // screen is the same.
    conf.write("conf/mission.txt", R"({"missions": [{"ID": 1, "NAME": "a", "ENNAME": "a", "COPIES": []}]})");
    MFUtils::setMissionOpen(1);
    selectLayer* chooser = open(1);
    EXPECT_EQ(header(chooser), "0/30");
    EXPECT_TRUE(gates(chooser).empty());
}

TEST_F(Chooser, AGateMissingFromTheTableStartsNoBattle) {
    ConfFiles conf(store.directory());
    // The mission lists gate 199 but the gate table written below has only 101. Gate 199 is also
    // opened and power is left, so the absent entry is the only reason for no battle.
    conf.write("conf/mission.txt",
               R"({"missions": [{"ID": 1, "NAME": "a", "ENNAME": "a", "COPIES": [101, 199]}]})");
    conf.write("conf/gate.txt", R"({"gates": [{"ID": 101, "bossId": 1011, "bosslife": 410, "bossAttack": 1,
        "bossdefense": 0, "change": 4, "belongMissionId": 1, "gateType": 1, "addBeili": 40}]})");
    MFUtils::setMissionOpen(1);
    MFUtils::setGateOpen(101);
    MFUtils::setGateOpen(199);
    MFUtils::setAixing(3);
    selectLayer* chooser = open(1);
    const auto buttons = gates(chooser);
    ASSERT_EQ(buttons.size(), 2u);
    // The grid follows the mission's own list, so the button is there, and enabled by the store,
    // even without a table entry.
    ASSERT_EQ(buttons[1]->getTag(), 199);
    tap(centre(buttons[1]));
    EXPECT_EQ(battle(), nullptr);
    EXPECT_EQ(MFUtils::getAixing(), 3);
    // The chooser must not be hidden when no battle comes to cover it.
    EXPECT_TRUE(NBThirdLayer::getInstance()->isVisible());
}

} // namespace
