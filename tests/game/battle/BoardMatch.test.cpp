/*
 * Checks how the board finds lines, what it turns them into and how a run of passes builds a
 * combo. A test sets a virtual clock and a fixed seed, builds a board from text, and compares the
 * tiles and the event list after a call. That list keeps growing, so tests clear it before the
 * call they want to judge. Cells are numbered row * 7 + column from the bottom left: cell 23 is
 * row 3, column 2.
 */
#include "game/battle/BoardSupport.h"

using namespace boardtest;

namespace {

struct Special {
    int cell;
    DisplayMode mode;
};

// removed is compared with a sorted list, so its cells must be written in ascending order.
struct MatchCase {
    const char* name;
    std::vector<Put> cells;
    std::vector<int> removed; // cells whose removal starts
    int acType;               // effect of every removed tile of the line (0: not checked)
    std::vector<Special> specials;
    bool skillTileElsewhere;
};

// A line of four gives three removals and one special: of cells 1 to 4, the first three go and
// cell 4 stays as LineV. Lines that share a cell list it once, so the L made of two threes has
// five cells, not six.
const MatchCase kMatches[] = {
    {"row of three", {{0, 1, "0"}, {0, 2, "0"}, {0, 3, "0"}}, {1, 2, 3}, kAcOrdinary, {}, false},
    {"column of three", {{0, 0, "0"}, {1, 0, "0"}, {2, 0, "0"}}, {0, 7, 14}, kAcOrdinary, {}, false},
    {"row of four after a fall: column blast at the right end",
     {{0, 1, "0"}, {0, 2, "0"}, {0, 3, "0"}, {0, 4, "0"}},
     {1, 2, 3},
     kAcLineOfFour,
     {{4, DisplayMode::LineV}},
     false},
    {"column of four: column blast at the top end",
     {{0, 2, "1"}, {1, 2, "1"}, {2, 2, "1"}, {3, 2, "1"}},
     {2, 9, 16},
     kAcLineOfFour,
     {{23, DisplayMode::LineV}},
     false},
    {"row of five: all go and a skill tile appears elsewhere",
     {{0, 1, "0"}, {0, 2, "0"}, {0, 3, "0"}, {0, 4, "0"}, {0, 5, "0"}},
     {1, 2, 3, 4, 5},
     kAcLineOfFive,
     {},
     true},
    {"L shape: two lines sharing a corner",
     {{0, 0, "0"}, {0, 1, "0"}, {0, 2, "0"}, {1, 0, "0"}, {2, 0, "0"}},
     {0, 1, 2, 7, 14},
     kAcOrdinary,
     {},
     false},
    {"T shape",
     {{2, 1, "1"}, {2, 2, "1"}, {2, 3, "1"}, {1, 2, "1"}, {0, 2, "1"}},
     {2, 9, 15, 16, 17},
     kAcOrdinary,
     {},
     false},
    {"crossing lines",
     {{1, 1, "0"}, {1, 2, "0"}, {1, 3, "0"}, {0, 2, "0"}, {2, 2, "0"}},
     {2, 8, 9, 10, 16},
     kAcOrdinary,
     {},
     false},
    {"a fixed cell splits the row",
     {{0, 0, "0"}, {0, 1, "0"}, {0, 2, "T0"}, {0, 3, "0"}, {0, 4, "0"}},
     {},
     0,
     {},
     false},
    {"chests lined up above the bottom are marked but stay",
     {{2, 1, "C"}, {2, 2, "C"}, {2, 3, "C"}},
     {},
     0,
     {},
     false},
};

} // namespace

TEST(BoardMatch, CheckMarksLinesAndPlacesSpecials) {
    for (const MatchCase& c : kMatches) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.cells.empty());
        useVirtualTime();
        auto model = boardFromText(boardText(c.cells));
        ASSERT_TRUE(model);
        model->checkAndRemoveChain();
        const auto& events = model->events();
        EXPECT_EQ(countOf(events, BoardEventType::Reshuffled), 0);
        EXPECT_EQ(cellsOf(events, BoardEventType::TileExploding), c.removed);
        for (const BoardEvent& e : events)
            if (e.type == BoardEventType::TileExploding && c.acType) {
                EXPECT_EQ(e.acType, c.acType) << e.cell;
            }
        for (const Special& s : c.specials) {
            EXPECT_EQ(model->tileAt(s.cell).mode, s.mode);
            // The mode alone would also pass for a tile that is already on its way out.
            EXPECT_FALSE(model->tileAt(s.cell).removing);
        }
        // The table does not fix the skill tile's cell, so the whole board is counted. The filler
        // holds none, so one can only come from the line of five.
        int skills = 0;
        for (int i = 0; i < kCellCount; ++i)
            skills += model->tileAt(i).kind == kKindSkill;
        EXPECT_EQ(skills, c.skillTileElsewhere ? 1 : 0);
        EXPECT_EQ(model->removeCount(), static_cast<int>(c.removed.size()));
        int strikes = countOf(events, BoardEventType::HeroStrike);
        EXPECT_EQ(strikes, c.removed.empty() ? 0 : 1);
        for (const BoardEvent& e : events)
            if (e.type == BoardEventType::HeroStrike) {
                // The number of removed tiles decides, not the shape: the L, T and crossing cases
                // remove five and strike with skill although their acType is ordinary, while a
                // line of four removes only three.
                EXPECT_EQ(e.skill, c.removed.size() > 4);
            }
    }
}

// After a swap the special appears at the cell tapped second, where the moved tile lands, and not
// at the end of the line. In the first case row 1 becomes 0 0 0 0 and cell 9 is kept; without a
// swap it would be the right end, cell 10.
TEST(BoardMatch, LineOfFourFromASwapTurnsTheSwappedTileByTheSwapDirection) {
    struct Case {
        const char* name;
        std::vector<Put> cells;
        int first, second; // tapped in this order
        int special;
        DisplayMode mode;
    };
    const Case cases[] = {
        {"vertical swap into a row",
         {{1, 0, "0"}, {1, 1, "0"}, {1, 2, "1"}, {1, 3, "0"}, {0, 2, "0"}},
         indexOf(0, 2),
         indexOf(1, 2),
         indexOf(1, 2),
         DisplayMode::LineV},
        {"horizontal swap into a column",
         {{0, 2, "0"}, {1, 2, "0"}, {2, 2, "1"}, {3, 2, "0"}, {2, 3, "0"}},
         indexOf(2, 3),
         indexOf(2, 2),
         indexOf(2, 2),
         DisplayMode::LineH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVirtualTime();
        auto model = boardFromText(boardText(c.cells));
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->tapCell(c.first));
        EXPECT_FALSE(model->tapCell(c.second));
        EXPECT_EQ(countOf(model->events(), BoardEventType::Swapped), 1);
        // The line is looked for in the step after the swap has played out, so the clock must pass
        // the swap's end first.
        advance(0.2);
        model->clearEvents();
        model->step();
        EXPECT_EQ(model->tileAt(c.special).mode, c.mode);
        EXPECT_EQ(countOf(model->events(), BoardEventType::TileExploding), 3);
        for (const BoardEvent& e : model->events())
            if (e.type == BoardEventType::TileExploding) {
                EXPECT_EQ(e.acType, kAcLineOfFour);
            }
    }
}

TEST(BoardMatch, LineOfFiveFromASwapMakesItsSkillTileOutsideTheLine) {
    // Fixed cells everywhere but the line, the swap partner and one plain tile at the top right:
    // the skill tile must land on one of the two tiles that stay.
    const std::string text = "T3 T3 T3 T3 T3 T3 5\n"
                             "T3 T3 T3 T3 T3 T3 T3\nT3 T3 T3 T3 T3 T3 T3\n"
                             "T3 T3 T3 T3 T3 T3 T3\nT3 T3 T3 T3 T3 T3 T3\n"
                             "T3 T3 0 T3 T3 T3 T3\n"
                             "0 0 1 0 0 T3 T3\n";
    // The skill tile's cell depends on the seed; one lucky seed would not show that the line's own
    // cells are left out.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        useVirtualTime(seed);
        auto model = boardFromText(text);
        ASSERT_TRUE(model);
        // The 0 from row 1 fills the gap in the bottom row, making 0 0 0 0 0, and the 1 goes up to
        // cell 9. Besides the fixed cells, only it and the 5 at cell 48 stay.
        model->tapCell(indexOf(1, 2));
        model->tapCell(indexOf(0, 2)); // the swapped tile sits in the middle of the row of five
        advance(0.2);
        model->clearEvents();
        model->step();
        EXPECT_EQ(cellsOf(model->events(), BoardEventType::TileExploding), (std::vector<int>{0, 1, 2, 3, 4}));
        int skills = 0;
        for (int cell : {indexOf(6, 6), indexOf(1, 2)}) // the only tiles that stay
            skills += model->tileAt(cell).kind == kKindSkill && !model->tileAt(cell).removing;
        EXPECT_EQ(skills, 1);
    }
}

// Removes one tile per pass, a second apart. That is inside the 2 s combo window, so the combo
// climbs by one each time, from 0 to 8.
TEST(BoardMatch, ComboStepsPlayTheirSoundsAndMakeGroupBombAndBomb) {
    useVirtualTime();
    auto model = boardFromText(boardText({}));
    ASSERT_TRUE(model);
    advance(5); // a quiet spell first
    struct Step {
        int combo;
        const char* sound;
        const char* secondSound;
        DisplayMode made;
    };
    const Step steps[] = {
        {0, "music/music_miss.mp3", nullptr, DisplayMode::Normal},
        {1, "music/music_miss.mp3", nullptr, DisplayMode::Normal},
        {2, "music/music_miss.mp3", nullptr, DisplayMode::Normal},
        {3, "music/music_miss_3.mp3", "music/music_good_3.mp3", DisplayMode::Normal},
        {4, "music/music_miss_4.mp3", "music/music_good_4.mp3", DisplayMode::TuanBomb},
        {5, "music/music_miss_5.mp3", "music/music_good_5.mp3", DisplayMode::Normal},
        {6, "music/music_miss_6.mp3", "music/music_good_6.mp3", DisplayMode::Normal},
        {7, "music/music_miss_7.mp3", "music/music_good_7.mp3", DisplayMode::Normal},
        {8, "music/music_miss_8.mp3", "music/music_good_7.mp3", DisplayMode::Bomb},
    };
    int cell = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.combo);
        model->clearEvents();
        // Nothing steps the board in this loop, so each pass marks a cell that no earlier pass has
        // used.
        model->markRemove(cell++);
        model->removeSushi();
        const auto& events = model->events();
        ASSERT_EQ(countOf(events, BoardEventType::RemovalPass), 1);
        auto pass = std::find_if(events.begin(), events.end(),
                                 [](const BoardEvent& e) { return e.type == BoardEventType::RemovalPass; });
        EXPECT_EQ(pass->combo, s.combo);
        EXPECT_TRUE(hasSound(events, s.sound));
        if (s.secondSound) {
            EXPECT_TRUE(hasSound(events, s.secondSound));
        }
        EXPECT_EQ(countOf(events, BoardEventType::Combo), s.secondSound ? 1 : 0);
        int made = -1;
        for (const BoardEvent& e : events)
            if (e.type == BoardEventType::SpecialCreated) made = e.mode;
        EXPECT_EQ(made, s.made == DisplayMode::Normal ? -1 : static_cast<int>(s.made));
        advance(1);
    }
    // The pass at combo 8 ends the chain: its event still says 8, but the counter is already back
    // at 0.
    EXPECT_EQ(model->contiTimes(), 0);
}

TEST(BoardMatch, ComboWindowAndHintUseTheMonotonicClock) {
    useVirtualTime();
    auto model = boardFromText(boardText({}));
    ASSERT_TRUE(model);
    // The wall clock jumping back (month end, the user's clock) must not touch either.
    engine::Clock::instance().setVirtualWall(1'600'000'000.0);
    // Measured on the wall clock, the quiet time would now be about minus 100 million seconds, and
    // no nudge would come.
    advance(5.5);
    model->checkAndRemoveChain();
    EXPECT_GT(countOf(model->events(), BoardEventType::HintNudge), 0);
    model->markRemove(0);
    model->removeSushi();
    advance(3.2);
    model->markRemove(1);
    model->removeSushi();
    EXPECT_EQ(model->contiTimes(), 0); // more than 2 s apart
    advance(1);
    model->markRemove(2);
    model->removeSushi();
    EXPECT_EQ(model->contiTimes(), 1);
}

TEST(BoardMatch, MoveSearchFindsSwapsAndCountsBombAndSkillTiles) {
    struct Case {
        const char* name;
        std::string text;
        bool hasMove;
    };
    // Each row shifts the cycle 2 3 4 5 by one, so equal tiles touch only at their corners and no
    // single swap can bring three into a line.
    const std::string none = "2 3 4 5 2 3 4\n3 4 5 2 3 4 5\n4 5 2 3 4 5 2\n5 2 3 4 5 2 3\n"
                             "2 3 4 5 2 3 4\n3 4 5 2 3 4 5\n4 5 2 3 4 5 2\n";
    std::string withBomb = none;
    withBomb[0] = 'B';
    const Case cases[] = {
        {"filler with one move", boardText({}), true},
        {"diagonal stripes have no move", none, false},
        {"a bomb counts as a move", withBomb, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useVirtualTime();
        auto model = boardFromText(c.text);
        ASSERT_TRUE(model);
        uint64_t before = model->stateHash();
        EXPECT_EQ(model->getGuideIndex() >= 0, c.hasMove);
        EXPECT_EQ(model->stateHash(), before); // trial swaps leave the board as it was
        EXPECT_EQ(model->hintSushis().empty(), !c.hasMove);
        // No case holds a line, so there is nothing to remove; without a move the board is
        // reshuffled, and the new order must not hold a ready line either.
        model->checkAndRemoveChain();
        EXPECT_EQ(countOf(model->events(), BoardEventType::Reshuffled), c.hasMove ? 0 : 1);
        EXPECT_FALSE(hasReadyLine(*model));
    }
}
