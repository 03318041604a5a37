/*
 * Tests how a battle session turns board events and elapsed time into goal counts, an insect's
 * life and a single verdict. The gate test steps a real board and forwards its events frame by
 * frame, while the goal and insect tests hand the session removals built by hand. Results are read
 * from the session's state and from its event list, which grows across advances until a test
 * clears it.
 */
#include "BoardSupport.h"

#include "battle/model/BattleSession.h"

#include <gtest/gtest.h>

#include <optional>

using namespace boardtest;

namespace {

const std::string kNoIce = ". . . . . . .\n";

// Block text lists rows from the top, so after six empty rows the argument describes the board's
// bottom row.
std::string iceRows(const std::string& bottomRow) {
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += kNoIce;
    return text + bottomRow + "\n";
}

const FightSetup kFight{.hero = {.id = 1000, .attack = 10, .life = 500, .attackType = 1},
                        .boss = {.id = 1011, .attack = 10, .life = 100000, .attackType = 2},
                        .skill2AttackTimes = 10};

// The board is declared before the session because members are destroyed in reverse order: the
// session built on *board goes first.
struct Battle {
    std::unique_ptr<BoardModel> board;
    std::optional<BattleSession> session;

    Battle(const std::string& text, const BattleRules& rules) : board(boardFromText(text)) {
        session.emplace(*board, rules, kFight);
    }

    // One frame: the board steps, its events go to the session, the clock and the session move on.
    void frame(double seconds) {
        board->step();
        for (const BoardEvent& event : board->events())
            session->onBoardEvent(event);
        board->clearEvents();
        advance(seconds);
        session->advance(seconds);
    }
};

TEST(BattleSession, DecidesTheGateOnlyOnceTheFinishingTilesHaveLeft) {
    enum class Kill { Boss, Hero };
    struct Case {
        const char* name;
        std::vector<GoalSetup> goals;
        std::string ice; // ice block, or empty for none
        InsectSetup insect;
        Kill kill;
        LossReason reason;
    };
    // A goal pairs a kind with a count. The move clears three tiles of kind 0, so {0, 3} is met
    // exactly and {0, 4} stays one short. The line breaks the ice at the bottom left, but does not
    // reach the bottom right.
    const Case cases[] = {
        {"tiles in flight complete the goal", {{0, 3}}, "", {}, Kill::Boss, LossReason::None},
        {"one goal tile short", {{0, 4}}, "", {}, Kill::Boss, LossReason::GoalsLeft},
        {"a goal of another kind", {{0, 3}, {5, 1}}, "", {}, Kill::Boss, LossReason::GoalsLeft},
        {"ice broken by the finishing tiles", {}, iceRows("I . . . . . ."), {}, Kill::Boss, LossReason::None},
        {"ice left elsewhere", {{0, 3}}, iceRows(". . . . . . I"), {}, Kill::Boss, LossReason::IceLeft},
        {"insect still alive", {}, "", {.id = 1, .life = 5}, Kill::Boss, LossReason::InsectAlive},
        {"hero falls with the goals met", {{0, 3}}, "", {}, Kill::Hero, LossReason::HeroFell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVirtualTime();
        Battle battle(kLineBoard + "\n" + c.ice, {.gateId = 101, .goals = c.goals, .insect = c.insect});
        BattleSession& session = *battle.session;
        session.continueGame();
        // placeInsect returns false for a gate without an insect, so the assertion holds only for
        // a case that has one.
        if (c.insect.id != 0) {
            ASSERT_TRUE(session.placeInsect());
        }
        ASSERT_TRUE(battle.board->tapCell(2));
        battle.board->tapCell(3);
        // Ends at the first frame with removals pending or after 600 frames, ten virtual seconds;
        // the assertion below tells the two apart.
        for (int i = 0; i < 600 && !battle.board->removalsPending(); ++i)
            battle.frame(1.0 / 60);
        ASSERT_TRUE(battle.board->removalsPending());

        // The blow lands while the three tiles are still on their way out.
        const int target = c.kill == Kill::Boss ? kTargetBoss : kTargetHero;
        session.fight().playHurtAndLife(target, -1'000'000);
        // A zero step lets the session notice the blow while the board stays where it is, with its
        // tiles still leaving.
        session.advance(0);
        // Only a fallen boss waits for the tiles. The hero's fall must already be decided by the
        // zero step.
        if (c.kill == Kill::Boss) {
            EXPECT_FALSE(session.decided()) << "judged with tiles still in flight";
            for (int i = 0; i < 600 && !session.decided(); ++i)
                battle.frame(1.0 / 60);
        }
        ASSERT_TRUE(session.decided());
        EXPECT_EQ(session.lossReason(), c.reason) << lossReasonName(session.lossReason());
        EXPECT_EQ(session.won(), c.reason == LossReason::None);
        ASSERT_FALSE(session.events().empty());
        const SessionEvent& last = session.events().back();
        EXPECT_EQ(last.type, SessionEventType::Decided);
        EXPECT_EQ(last.reason, c.reason);
        // Decided once: later frames change nothing.
        const size_t decidedEvents = session.events().size();
        battle.frame(1);
        // Counting starts at the Decided event that was last before the extra frame, so 1 means no
        // second verdict. The check for a non-empty list keeps decidedEvents - 1 from wrapping.
        EXPECT_EQ(std::count_if(session.events().begin() + static_cast<long>(decidedEvents - 1),
                                session.events().end(),
                                [](const SessionEvent& e) { return e.type == SessionEventType::Decided; }),
                  1);
    }
}

// Four removals of kind 0 meet a goal of two: the count goes 2, 1, 0 and stays there, so only two
// changes are reported.
TEST(BattleSession, GoalCountersFallByTheirKindAndStopAtZero) {
    useVirtualTime();
    Battle battle(kLineBoard, {.gateId = 101, .goals = {{0, 2}, {3, 1}, {9, 5}}, .insect = {}});
    BattleSession& session = *battle.session;
    ASSERT_EQ(session.goals().size(), 2u) << "a kind no tile has is left out";
    for (int cell : {0, 1, 2, 3}) {
        BoardEvent removed{BoardEventType::TileRemoved};
        removed.cell = cell;
        removed.kind = 0;
        session.onBoardEvent(removed);
    }
    EXPECT_EQ(session.goals()[0].left, 0);
    EXPECT_EQ(session.goals()[0].target, 2);
    EXPECT_EQ(session.goals()[1].left, 1);
    EXPECT_EQ(session.goalsLeft(), 1);
    int changes = 0;
    for (const SessionEvent& e : session.events())
        changes += e.type == SessionEventType::GoalChanged;
    EXPECT_EQ(changes, 2) << "nothing reported below zero";
}

TEST(BattleSession, InsectIsPlacedOnceCrawlsByTheClockAndDiesOfItsNeighbours) {
    useVirtualTime();
    Battle battle(kLineBoard, {.gateId = 101, .goals = {}, .insect = {.id = 1, .life = 2, .speed = 0.5f}});
    BattleSession& session = *battle.session;
    ASSERT_TRUE(session.placeInsect());
    EXPECT_FALSE(session.placeInsect());
    ASSERT_NE(session.insect(), nullptr);
    auto crawls = [&] {
        return std::count_if(session.events().begin(), session.events().end(),
                             [](const SessionEvent& e) { return e.type == SessionEventType::InsectCrawled; });
    };
    EXPECT_EQ(crawls(), 1); // sets off at once
    // The next crawl is due about 0.5 seconds after the first; the two advances stop at 0.49 and
    // 0.51, either side of it.
    session.advance(0.49);
    EXPECT_EQ(crawls(), 1);
    session.advance(0.02);
    EXPECT_EQ(crawls(), 2);
    session.clearEvents();

    // Removals next to the cell it left take a life each; one far away does nothing.
    const int at = session.insect()->pos();
    // Life goes from 2 to 1 at the first cell, is untouched by cell 0, and reaches 0 at the last.
    // That final hit reports both a hurt and a death.
    for (int cell : {at + 1, 0, at - 1}) {
        BoardEvent removed{BoardEventType::TileRemoved};
        removed.cell = cell;
        removed.kind = 1;
        session.onBoardEvent(removed);
    }
    int hurts = 0, deaths = 0;
    for (const SessionEvent& e : session.events()) {
        hurts += e.type == SessionEventType::InsectHurt;
        deaths += e.type == SessionEventType::InsectDied;
    }
    EXPECT_EQ(hurts, 2);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(session.insect(), nullptr);
    // hasInsect still tells that the gate had an insect after its object is gone; insectLeft is
    // what shows that it no longer blocks a win.
    EXPECT_TRUE(session.hasInsect());
    EXPECT_FALSE(session.endInput().insectLeft);
}

TEST(BattleSession, NoInsectForAGateWithoutOneOrWithoutLife) {
    for (const InsectSetup insect : {InsectSetup{}, InsectSetup{.id = 1, .life = 0}}) {
        useVirtualTime();
        Battle battle(kLineBoard, {.gateId = 101, .goals = {}, .insect = insect});
        EXPECT_FALSE(battle.session->placeInsect());
        EXPECT_FALSE(battle.session->hasInsect());
        EXPECT_FALSE(battle.session->endInput().insectLeft);
    }
}

} // namespace
