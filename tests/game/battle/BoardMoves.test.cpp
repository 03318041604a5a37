/*
 * Plays whole moves and checks what follows until the board rests: swaps, falls, refills, blasts,
 * chests, the hammer, the rampage and the end of a fight. A test places a board, taps or marks
 * cells, and then mostly lets settle jump the virtual clock from one animation's end to the next.
 * Time passes only through advance, and what has fallen due is carried out by a later step, so a
 * test that stops in between sees the busy board a player could still tap.
 */
#include "game/battle/BoardSupport.h"

using namespace boardtest;

namespace {

// The comparison works both ways: a cell in play without a tile fails, and so does a tile in a
// hole.
bool boardFull(const BoardModel& model) {
    for (int i = 0; i < kCellCount; ++i)
        if (model.tileAt(i).present() != (model.cellValue(i) != kCellHole)) return false;
    return true;
}

// One move the way a player makes it: the hinted cell and the partner that makes a line.
bool playHintedMove(BoardModel& model) {
    int cell = model.getGuideIndex();
    if (cell < 0) return false;
    // A bomb or skill tile goes off with a single tap, for which tapCell returns false; the
    // negation turns that into success.
    if (model.tileAt(cell).kind == kKindBomb || model.tileAt(cell).kind == kKindSkill)
        return !model.tapCell(cell);
    for (int partner : {cell + 1, cell - 1, cell + 7, cell - 7}) {
        // Adding 1 or 7 can leave the row or the board: cell 6 plus 1 is cell 7, the left end of
        // the next row, which shares neither row nor column with 6.
        bool neighbour = partner >= 0 && partner < kCellCount &&
                         (rowOf(partner) == rowOf(cell) || colOf(partner) == colOf(cell));
        if (!neighbour || !model.tempSwapIndex(cell, partner)) continue;
        model.tapCell(cell);
        model.tapCell(partner);
        return true;
    }
    return false;
}

// Gives up silently after 100 steps, which is 5 virtual seconds, and throws the events away, so a
// test must read those it needs beforehand.
void waitUntilIdle(BoardModel& model) {
    for (int i = 0; i < 100 && !model.isIdle(); ++i) {
        advance(0.05);
        model.step();
    }
    model.clearEvents();
}

} // namespace

TEST(BoardMoves, SwapThatMakesALineCascadesToAFullSettledBoard) {
    useVirtualTime();
    auto model = boardFromText(boardText({}));
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->tapCell(indexOf(6, 2)));
    EXPECT_FALSE(model->tapCell(indexOf(6, 3)));
    // The tap itself reports Swapped, before any step. The list is copied and then cleared because
    // settle appends the whole list after each step and could log these events twice.
    std::vector<BoardEvent> log(model->events());
    model->clearEvents();
    settle(*model, &log);
    EXPECT_EQ(countOf(log, BoardEventType::Swapped), 1);
    EXPECT_GE(countOf(log, BoardEventType::RemovalPass), 1);
    EXPECT_EQ(countOf(log, BoardEventType::Settled), 1);
    EXPECT_EQ(countOf(log, BoardEventType::DroppedIn), countOf(log, BoardEventType::TileRemoved));
    EXPECT_TRUE(model->isResting());
    EXPECT_TRUE(boardFull(*model));
    EXPECT_FALSE(hasReadyLine(*model));
    EXPECT_EQ(model->srcIndex(), -1);
    EXPECT_EQ(model->destIndex(), -1); // the partner was removed, so it is forgotten
}

TEST(BoardMoves, SwapWithoutLineSwapsBackAndClearsTheSelection) {
    useVirtualTime();
    auto model = boardFromText(boardText({}));
    ASSERT_TRUE(model);
    uint64_t before = model->stateHash();
    model->tapCell(indexOf(0, 0));
    // The bottom row becomes 3 2 4 5, which gives no line in the row or in either column. The tap
    // decides this at once, so SwappedBack is there before any step.
    model->tapCell(indexOf(0, 1));
    EXPECT_EQ(countOf(model->events(), BoardEventType::SwappedBack), 1);
    EXPECT_FALSE(model->isIdle());
    // The two probes bracket the time the swap takes there and back: still moving after 0.29 s, at
    // rest after 0.31 s.
    advance(0.29);
    EXPECT_FALSE(model->isSettled());
    advance(0.02);
    EXPECT_TRUE(model->isSettled());
    settle(*model);
    EXPECT_EQ(model->stateHash(), before);
    EXPECT_EQ(model->srcIndex(), -1);
}

// The swap's tiles come to rest before the step that checks them; a tap in between is refused
// like any tap on a busy board, and taken once the step has run.
TEST(BoardMoves, ATapBeforeTheSwapIsCheckedIsRefused) {
    for (bool makesLine : {false, true}) {
        SCOPED_TRACE(makesLine ? "swap with a line" : "swap back");
        useVirtualTime();
        auto model = boardFromText(boardText({}));
        ASSERT_TRUE(model);
        model->tapCell(indexOf(makesLine ? 6 : 0, 2));
        model->tapCell(indexOf(makesLine ? 6 : 0, 3));
        // nextChange gives a point on the monotonic clock, not a duration, so the current time is
        // subtracted to land on the moment the swap ends.
        advance(model->nextChange() - engine::Clock::instance().monotonic());
        ASSERT_TRUE(model->isSettled());
        model->clearEvents();
        EXPECT_FALSE(model->isIdle());
        EXPECT_FALSE(model->tapCell(indexOf(2, 2)));
        EXPECT_EQ(countOf(model->events(), BoardEventType::Selected), 0);
        settle(*model);
        EXPECT_TRUE(model->isIdle());
        EXPECT_TRUE(model->tapCell(indexOf(2, 2)));
    }
}

// The board at rest tells the power it holds, also when no pass told it last (a rampage zeroes it).
TEST(BoardMoves, TheSettledBoardTellsItsPower) {
    useVirtualTime();
    auto model = boardFromText(boardText({}));
    ASSERT_TRUE(model);
    model->tapCell(indexOf(6, 2));
    model->tapCell(indexOf(6, 3));
    std::vector<BoardEvent> log;
    settle(*model, &log);
    ASSERT_EQ(countOf(log, BoardEventType::Settled), 1);
    EXPECT_GE(model->power(), 3);
    EXPECT_EQ(log.back().type, BoardEventType::Settled);
    EXPECT_EQ(log.back().power, model->power());
}

TEST(BoardMoves, SeededGameReplaysExactly) {
    // Each play resets both the clock and the seed, since the game depends on both; otherwise the
    // second play with seed 5 would not start from the same state as the first.
    auto play = [](uint64_t seed) {
        useVirtualTime(seed);
        BoardModel model{BoardLayout{}};
        model.start();
        advance(1);
        settle(model);
        for (int move = 0; move < 25; ++move) {
            waitUntilIdle(model);
            EXPECT_TRUE(playHintedMove(model));
            settle(model);
            EXPECT_TRUE(boardFull(model));
            EXPECT_FALSE(hasReadyLine(model));
        }
        return model.stateHash();
    };
    uint64_t first = play(5);
    EXPECT_EQ(play(5), first);
    EXPECT_NE(play(6), first);
}

TEST(BoardMoves, BlastsBombsAndGroupBombsReachWhatTheyShould) {
    struct Case {
        const char* name;
        std::vector<Put> cells;
        int start; // tapped (bomb) or marked cell
        bool tap;  // tap instead of marking
        std::vector<int> removed;
        int bolts;
    };
    // Column 3 without its fixed cell in row 4 gives rows 1, 2, 3, 5 and 6; the row blast it hits
    // adds the other six cells of row 2, and the line adds cells 1 to 3, 14 in all.
    std::vector<int> columnAndRows;
    for (int row = 1; row < 7; ++row)
        if (row != 4) columnAndRows.push_back(indexOf(row, 3));
    for (int col = 0; col < 7; ++col)
        if (col != 3) columnAndRows.push_back(indexOf(2, col));
    columnAndRows.insert(columnAndRows.end(), {1, 2, 3});
    std::sort(columnAndRows.begin(), columnAndRows.end());
    // Tiles of kind 2 go wherever they lie: ten in the filler besides cell 0, plus cells 0, 7 and
    // 14 of the column. Cell 14 is in both groups, so the list is sorted and unique drops one,
    // which leaves 12 cells and 11 bolts.
    std::vector<int> kindTwo;
    const std::string filler = boardText({});
    auto fillerModel = boardFromText(filler);
    for (int i = 0; i < kCellCount; ++i)
        if (fillerModel->tileAt(i).kind == 2 && i != indexOf(0, 0)) kindTwo.push_back(i);
    kindTwo.insert(kindTwo.end(), {indexOf(0, 0), indexOf(1, 0), indexOf(2, 0)});
    std::sort(kindTwo.begin(), kindTwo.end());
    kindTwo.erase(std::unique(kindTwo.begin(), kindTwo.end()), kindTwo.end());
    // A tapped bomb takes its neighbours, the diagonal one included, as far as the board reaches:
    // cells 0, 1, 7 and 8 in the corner. A bomb hit by another blast only disappears: the row
    // blast takes cells 7 to 13, and the bomb at 12 adds nothing above or below.
    const Case cases[] = {
        {"column blast in a line sets off a row blast, the fixed cell stays",
         {{0, 1, "0"}, {0, 2, "0"}, {0, 3, "V0"}, {4, 3, "T0"}, {2, 3, "H5"}},
         -1,
         false,
         columnAndRows,
         0},
        {"group bomb of kind 2 in a column",
         {{0, 0, "G2"}, {1, 0, "2"}, {2, 0, "2"}},
         -1,
         false,
         kindTwo,
         static_cast<int>(kindTwo.size()) - 1},
        {"bomb in a corner", {{0, 0, "B"}}, indexOf(0, 0), true, {0, 1, 7, 8}, 0},
        {"bomb inside a blasted row clears no neighbour",
         {{1, 0, "H3"}, {1, 5, "B"}},
         indexOf(1, 0),
         false,
         {7, 8, 9, 10, 11, 12, 13},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVirtualTime();
        auto model = boardFromText(boardText(c.cells));
        ASSERT_TRUE(model);
        // A pass starts by a tap, by marking a cell and calling removeSushi, or by letting the
        // board find the line itself. No step follows, so the starting call must report the whole
        // chain of blasts.
        if (c.tap) {
            EXPECT_FALSE(model->tapCell(c.start));
        } else if (c.start >= 0) {
            model->markRemove(c.start);
            model->removeSushi();
        } else {
            model->checkAndRemoveChain();
        }
        const auto& events = model->events();
        EXPECT_EQ(cellsOf(events, BoardEventType::TileExploding), c.removed);
        EXPECT_EQ(countOf(events, BoardEventType::Bolt), c.bolts);
        int rays = 0;
        for (const BoardEvent& e : events)
            rays += e.type == BoardEventType::Sound && e.sound == "music/music_skillRay.mp3";
        EXPECT_EQ(rays, c.bolts);
    }
}

TEST(BoardMoves, ChestFallsToTheBottomIsCollectedAndANewOneDropsIn) {
    useVirtualTime();
    // The three 0 tiles of the bottom row go, and the chest falls from cell 10 to cell 3, where it
    // is collected. The second argument gives the layout its chest goal.
    auto model = boardFromText(boardText({{1, 3, "C"}, {0, 2, "0"}, {0, 3, "0"}, {0, 4, "0"}}), true);
    ASSERT_TRUE(model);
    std::vector<BoardEvent> log;
    settle(*model, &log);
    EXPECT_EQ(cellsOf(log, BoardEventType::ChestCollected), std::vector<int>{3});
    int newChests = 0;
    for (const BoardEvent& e : log)
        if (e.type == BoardEventType::DroppedIn && e.kind == kKindChest) {
            ++newChests;
            EXPECT_TRUE(model->atTopIndex(e.cell));
        }
    EXPECT_EQ(newChests, 1);
    int chests = 0;
    for (int i = 0; i < kCellCount; ++i)
        chests += model->tileAt(i).isDrop;
    EXPECT_EQ(chests, 1);
}

TEST(BoardMoves, GravityPassesFixedCellsAndHolesAndRefillsBelowMissingTops) {
    struct Case {
        const char* name;
        std::vector<Put> cells;
        int removed;              // cell emptied by a pass, -1 for none
        std::pair<int, int> fell; // one expected fall: from -> to
        int droppedInto;          // the highest new tile of the column
        int neverFilled;          // a hole that never gets a tile
    };
    // A tile falls past cells it cannot rest in: from 21 over the fixed cell 14 to 7, or from 20
    // over the hole 13 to 6. With rows 5 and 6 missing, the new tiles reach up to row 4, cell 32.
    const Case cases[] = {
        {"fixed cell in row 2",
         {{2, 0, "T2"}},
         indexOf(1, 0),
         {indexOf(3, 0), indexOf(1, 0)},
         indexOf(6, 0),
         -1},
        {"hole between two in-play cells",
         {{1, 6, "."}, {0, 6, "-"}},
         -1,
         {indexOf(2, 6), indexOf(0, 6)},
         indexOf(6, 6),
         indexOf(1, 6)},
        {"two missing top cells",
         {{6, 4, "."}, {5, 4, "."}},
         indexOf(0, 4),
         {indexOf(1, 4), indexOf(0, 4)},
         indexOf(4, 4),
         indexOf(6, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVirtualTime();
        auto model = boardFromText(boardText(c.cells));
        ASSERT_TRUE(model);
        // The hole case needs no pass: its cell 6 starts empty, and the steps in settle must
        // notice the gap and fill it.
        if (c.removed >= 0) {
            model->markRemove(c.removed);
            model->removeSushi();
        }
        std::vector<BoardEvent> log(model->events());
        model->clearEvents();
        settle(*model, &log);
        bool fell = std::any_of(log.begin(), log.end(), [&](const BoardEvent& e) {
            return e.type == BoardEventType::Fell && e.from == c.fell.first && e.cell == c.fell.second;
        });
        EXPECT_TRUE(fell);
        std::vector<int> drops = cellsOf(log, BoardEventType::DroppedIn);
        EXPECT_TRUE(std::find(drops.begin(), drops.end(), c.droppedInto) != drops.end());
        if (c.neverFilled >= 0) {
            EXPECT_FALSE(model->tileAt(c.neverFilled).present());
            EXPECT_TRUE(std::find(drops.begin(), drops.end(), c.neverFilled) == drops.end());
        }
        EXPECT_TRUE(boardFull(*model));
        if (c.cells.begin()->token[0] == 'T') {
            EXPECT_EQ(model->tileAt(indexOf(2, 0)).mode, DisplayMode::Thing);
        }
    }
}

TEST(BoardMoves, BoardIsNotIdleWhileTheRampageOrASkillTileWaits) {
    useVirtualTime();
    // Rampage: fill the gauge with whole-board passes, then tap a bomb during the 0.65 s wait.
    auto model = boardFromText(boardText({{0, 0, "B"}}));
    ASSERT_TRUE(model);
    for (int round = 0; round < 10 && !model->inBaozou(); ++round) {
        // Cell 0 is not marked, so the bomb is still there to tap once the rampage waits.
        for (int i = 1; i < kCellCount; ++i)
            model->markRemove(i);
        model->removeSushi();
        // Short frames instead of settle, which could run past the 0.65 s wait; the loop must stop
        // as soon as inBaozou turns true.
        for (int s = 0; s < 400 && !model->inBaozou() && !model->isResting(); ++s) {
            advance(1.0 / 60);
            model->step();
        }
    }
    ASSERT_TRUE(model->inBaozou());
    model->clearEvents();
    EXPECT_FALSE(model->isIdle());
    EXPECT_FALSE(model->tapCell(0));
    EXPECT_EQ(countOf(model->events(), BoardEventType::BombDetonated), 0);
    EXPECT_EQ(model->tileAt(0).kind, kKindBomb);
    advance(0.66);
    model->step();
    ASSERT_EQ(countOf(model->events(), BoardEventType::RampageFired), 1);
    EXPECT_EQ(model->events().back().count, 21);
    EXPECT_EQ(countOf(model->events(), BoardEventType::HeroStrike), 0);
    EXPECT_EQ(model->power(), 0);
    std::vector<BoardEvent> after;
    settle(*model, &after);
    ASSERT_GE(countOf(after, BoardEventType::Settled), 1);
    EXPECT_EQ(after.back().power, model->power()) << "the gauge learns of the rampage's zero";

    // Skill tile: a second tap and a swap during the 0.8 s wait change nothing.
    useVirtualTime();
    model = boardFromText(boardText({{0, 0, "S"}}));
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->tapCell(0));
    EXPECT_FALSE(model->tapCell(0));
    EXPECT_EQ(countOf(model->events(), BoardEventType::SkillTileTapped), 1);
    // On an idle board this pair makes a line, so it is the waiting skill tile that keeps the swap
    // out.
    model->tapCell(indexOf(6, 2));
    model->tapCell(indexOf(6, 3));
    EXPECT_EQ(countOf(model->events(), BoardEventType::Swapped), 0);
    model->clearEvents();
    advance(0.81);
    model->step();
    EXPECT_EQ(countOf(model->events(), BoardEventType::SkillFired), 1);
    EXPECT_EQ(countOf(model->events(), BoardEventType::HeroStrike), 0);
    EXPECT_EQ(model->power(), 1);
}

TEST(BoardMoves, ASecondPassNeverCountsTilesTwice) {
    useVirtualTime();
    auto model = boardFromText(boardText({{0, 0, "B"}, {0, 6, "B"}, {3, 1, "0"}, {3, 2, "0"}, {3, 3, "0"}}));
    ASSERT_TRUE(model);
    model->checkAndRemoveChain();
    EXPECT_EQ(model->power(), 3);
    EXPECT_FALSE(model->tapCell(0)); // a bomb tapped in the frame after the pass started
    EXPECT_EQ(countOf(model->events(), BoardEventType::BombDetonated), 0);
    EXPECT_EQ(model->power(), 3);
    advance(0.1);
    model->removeSushi(); // a pass started while the first one plays
    EXPECT_EQ(model->power(), 3);
    EXPECT_EQ(countOf(model->events(), BoardEventType::RemovalPass), 1);
    EXPECT_EQ(countOf(model->events(), BoardEventType::TileExploding), 3);
    // Two bombs tapped in one frame: one pass, the second bomb stays.
    settle(*model);
    waitUntilIdle(*model);
    // The refill may have changed the board, so the bombs are looked up again. first gets the
    // lowest cell and second the highest, as each later find overwrites it.
    int first = -1, second = -1;
    for (int i = 0; i < kCellCount; ++i)
        if (model->tileAt(i).kind == kKindBomb) (first < 0 ? first : second) = i;
    ASSERT_GE(second, 0);
    model->tapCell(first);
    model->tapCell(second);
    EXPECT_EQ(countOf(model->events(), BoardEventType::BombDetonated), 1);
    EXPECT_EQ(model->tileAt(second).kind, kKindBomb);
}

TEST(BoardMoves, HammerOnAChestStaysArmedAndOnATileIsSpentOnce) {
    useVirtualTime();
    auto model = boardFromText(boardText({{4, 3, "C"}}), true);
    ASSERT_TRUE(model);
    model->setTouchMode(1);
    EXPECT_FALSE(model->tapCell(indexOf(4, 3)));
    EXPECT_EQ(model->touchMode(), 1);
    EXPECT_EQ(countOf(model->events(), BoardEventType::HammerUsed), 0);
    EXPECT_FALSE(model->tileAt(indexOf(4, 3)).isNeedRemove);
    EXPECT_FALSE(model->tapCell(indexOf(2, 2)));
    EXPECT_EQ(model->touchMode(), 0);
    EXPECT_EQ(countOf(model->events(), BoardEventType::HammerUsed), 1);
    model->clearEvents();
    // The removal starts in this step and not in the tap, whose events were cleared just before.
    model->step();
    EXPECT_EQ(cellsOf(model->events(), BoardEventType::TileExploding), std::vector<int>{indexOf(2, 2)});
}

TEST(BoardMoves, CreateOperationsPickOnlyAmongQualifyingTiles) {
    useVirtualTime();
    // A full board without a plain tile: fixed cells, bombs, skill tiles, blasts, group bombs and
    // chests. Nothing qualifies, so each call must return false.
    std::string things;
    for (int row = 0; row < 7; ++row)
        things += row % 2 ? "T0 B S H1 V2 G3 C\n" : "S B T1 C G2 V0 H4\n";
    auto model = boardFromText(things);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->CreateSkill());
    EXPECT_FALSE(model->CreateBomb());
    EXPECT_FALSE(model->CreateTuanBomb());

    // Every dealt tile fades in for 0.8 s; a special earned meanwhile is still made.
    BoardModel dealt{BoardLayout{}};
    dealt.start();
    EXPECT_TRUE(dealt.CreateSkill());
    EXPECT_TRUE(dealt.CreateBomb());
    EXPECT_TRUE(dealt.CreateTuanBomb());
    EXPECT_EQ(countOf(dealt.events(), BoardEventType::SpecialCreated), 3);
}

TEST(BoardMoves, TilesAlreadyGoingLeaveTheirCellsAfterTheFightEnds) {
    useVirtualTime();
    // The ice is a second block after an empty line, written from the top row down like the tiles.
    // It covers cells 22 and 23 but not 24, the third tile of the line.
    std::string ice = "\n";
    for (int row = 6; row >= 0; --row)
        ice += row == 3 ? ". I I . . . .\n" : ". . . . . . .\n";
    auto model = boardFromText(boardText({{3, 1, "0"}, {3, 2, "0"}, {3, 3, "0"}}) + ice);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->iceLeft(), 2);
    model->checkAndRemoveChain();
    // This stops what would come next, not what has begun: the three tiles still leave and their
    // ice goes, but nothing falls or drops in afterwards, so cell 22 stays empty.
    model->setOver(true); // the same pass's strike ended the fight
    EXPECT_TRUE(model->removalsPending());
    model->clearEvents();
    advance(0.25);
    model->step();
    EXPECT_EQ(cellsOf(model->events(), BoardEventType::TileRemoved),
              (std::vector<int>{indexOf(3, 1), indexOf(3, 2), indexOf(3, 3)}));
    EXPECT_EQ(model->iceLeft(), 0);
    EXPECT_FALSE(model->removalsPending());
    model->clearEvents();
    advance(1);
    model->step(); // nothing else moves on
    EXPECT_TRUE(model->events().empty());
    EXPECT_FALSE(model->tileAt(indexOf(3, 1)).present());
}
