/*
 * Checks how a layout record becomes a board: which cells get tiles, how many kinds are dealt,
 * where ice stays and when a chest appears. A test fills a BoardLayout and builds a BoardModel
 * from it, and start then deals the tiles; before that, cells have values but no tiles. Wherever
 * tiles are dealt, useVirtualTime is called first.
 */
#include "game/battle/BoardSupport.h"

#include "engine/base/Log.h"

using namespace boardtest;

namespace {

struct LayoutCase {
    const char* name;
    int change;
    std::vector<int> holes;  // record entries (top row first) of value 0
    std::vector<int> things; // record entries of value 2
    std::vector<int> ice;    // record entries with ice
    bool chest;
};

// Entries a case does not list keep the defaults of BoardLayout, which give a full board without
// ice.
BoardLayout makeLayout(const LayoutCase& c) {
    BoardLayout layout;
    layout.change = c.change;
    layout.hasChest = c.chest;
    for (int e : c.holes)
        layout.fillV[e] = 0;
    for (int e : c.things)
        layout.fillV[e] = 2;
    for (int e : c.ice)
        layout.fillB[e] = 1;
    return layout;
}

// Entry e lies in column e % 7 of row 6 - e / 7: 0, 6, 42 and 48 are the corners, 24 is the
// middle, and 0 to 13 fill the two top rows.
const LayoutCase kLayouts[] = {
    {"full, six kinds", 6, {}, {}, {}, false},
    {"three kinds with ice", 3, {}, {}, {8, 9, 10, 24, 40}, false},
    {"holes at the corners and in the middle", 4, {0, 6, 42, 48, 24, 23}, {}, {}, true},
    {"fixed cells", 5, {}, {16, 18, 30, 32}, {17, 31}, true},
    {"two missing top rows", 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {22}, {}, true},
};

} // namespace

TEST(BoardFill, DealsEveryLayoutWithoutReadyLineAndInsideTheLayout) {
    for (const LayoutCase& c : kLayouts) {
        // A ready line or a misplaced chest may show up only in some deals, so each layout gets
        // 60; the trace names the seed of a failure.
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            useVirtualTime(seed);
            BoardLayout layout = makeLayout(c);
            BoardModel model(layout);
            model.start();
            EXPECT_FALSE(hasReadyLine(model));
            int chests = 0;
            for (int i = 0; i < kCellCount; ++i) {
                const Tile& tile = model.tileAt(i);
                // Turns a cell back into its record entry: row 4, column 3 gives (6 - 4) * 7 + 3 =
                // 17.
                int value = layout.fillV[(6 - rowOf(i)) * 7 + colOf(i)];
                ASSERT_EQ(tile.present(), value != 0) << "cell " << i;
                if (value == 2) {
                    EXPECT_TRUE(tile.mode == DisplayMode::Thing && !tile.isCanRemove);
                }
                // The chest is not one of the dealt kinds, so it skips the kind check. It must lie
                // on top of its column, which is row 4 at the lowest, in the layout without its
                // two top rows.
                if (tile.isDrop) {
                    ++chests;
                    EXPECT_GE(rowOf(i), 4);
                    EXPECT_TRUE(model.atTopIndex(i));
                } else if (tile.present()) {
                    EXPECT_LT(tile.kind, c.change);
                }
            }
            EXPECT_EQ(chests, c.chest ? 1 : 0);
            // No layout here puts ice on a hole or a fixed cell, where it would be dropped, so the
            // full number must remain.
            EXPECT_EQ(model.iceLeft(), static_cast<int>(c.ice.size()));
        }
    }
}

TEST(BoardFill, RecordRowsAreFlippedAndCentresFollowTheGrid) {
    BoardLayout layout;
    layout.fillV[0] = 0;  // top-left in the record
    layout.fillV[48] = 2; // bottom-right in the record
    BoardModel model(layout);
    EXPECT_EQ(model.cellValue(indexOf(6, 0)), 0);
    EXPECT_EQ(model.cellValue(indexOf(0, 6)), 2);
    EXPECT_FLOAT_EQ(model.positionOfItem(0, 0).x, 92);
    EXPECT_FLOAT_EQ(model.positionOfItem(0, 6).x, 548);
    EXPECT_FLOAT_EQ(model.positionOfItem(0, 0).y, 148.5f);
    EXPECT_EQ(model.sushiOfPoint(model.positionOfItem(3, 4)), -1); // nothing dealt yet
}

TEST(BoardFill, KindCountIsClampedAndLoggedWithTheGate) {
    struct Case {
        int change, expected;
        bool logged;
    };
    // Counts are held within 3 to 6, and the gate is logged only when the count had to change: -1
    // becomes 3 and 8 becomes 6 with a log line, while 3 and 6 pass silently.
    const Case cases[] = {{0, 3, true},  {2, 3, true}, {-1, 3, true}, {3, 3, false},
                          {6, 6, false}, {7, 6, true}, {8, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        useVirtualTime(3);
        std::vector<std::string> lines;
        engine::setLogSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        BoardLayout layout;
        layout.gateId = 4242;
        layout.change = c.change;
        BoardModel model(layout);
        // The sink holds a reference to lines, which ends with this pass of the loop, so it has to
        // be replaced before then.
        engine::setLogSink({});
        EXPECT_EQ(model.kindCount(), c.expected);
        bool named = std::any_of(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.find("4242") != std::string::npos; });
        EXPECT_EQ(named, c.logged);
        model.start();
        for (int i = 0; i < kCellCount; ++i)
            EXPECT_LT(model.tileAt(i).kind, c.expected);
    }
}

TEST(BoardFill, IceStaysOnlyOnOrdinaryCellsAndOddValuesAreOrdinary) {
    useVirtualTime();
    BoardLayout layout;
    layout.fillV[0] = 0;
    layout.fillB[0] = 1; // ice on a hole
    layout.fillV[1] = 2;
    layout.fillB[1] = 1; // ice on a fixed cell
    layout.fillV[2] = 3; // not a known value
    layout.fillB[3] = 1;
    // Of the three ice marks only the one on entry 3 survives, and the unknown value on entry 2 is
    // read as 1.
    BoardModel model(layout);
    model.start();
    EXPECT_FALSE(model.hasIce(indexOf(6, 0)));
    EXPECT_FALSE(model.hasIce(indexOf(6, 1)));
    EXPECT_TRUE(model.hasIce(indexOf(6, 3)));
    EXPECT_EQ(model.iceLeft(), 1);
    EXPECT_EQ(model.cellValue(indexOf(6, 2)), 1);
    EXPECT_TRUE(model.tileAt(indexOf(6, 2)).present());
}

TEST(BoardFill, ChestGoalWithoutTopCandidateDealsNoChest) {
    useVirtualTime();
    BoardLayout layout;
    layout.hasChest = true;
    for (int e = 0; e < 7; ++e)
        layout.fillV[e] = 2; // fixed cells cap every column
    BoardModel model(layout);
    // Here -1 means that no cell can take the chest. The deal goes ahead without it, and
    // mustCreateBaoxiang stays true because the chest is still owed.
    EXPECT_EQ(model.getRandTop(), -1);
    model.start();
    EXPECT_TRUE(model.mustCreateBaoxiang());
    EXPECT_EQ(model.chestIndex(), -1);
    // The refill under the capped columns has no top cell either: no chest this time.
    advance(1);
    model.markRemove(indexOf(0, 3));
    model.removeSushi();
    // The removal's own events are copied before the list is cleared, so the log holds them along
    // with what settle adds.
    std::vector<BoardEvent> log(model.events());
    model.clearEvents();
    settle(model, &log);
    // Without a tile dropped in, the loop below would check nothing and still pass.
    EXPECT_GE(countOf(log, BoardEventType::DroppedIn), 1);
    for (const BoardEvent& e : log)
        if (e.type == BoardEventType::DroppedIn) {
            EXPECT_NE(e.kind, kKindChest);
        }
    EXPECT_TRUE(model.mustCreateBaoxiang());
    EXPECT_EQ(model.chestIndex(), -1);
}

TEST(BoardFill, ReshuffleKeepsShapeAndIceAndDealsAgainWithoutLines) {
    useVirtualTime(11);
    BoardLayout layout = makeLayout(kLayouts[3]);
    BoardModel model(layout);
    model.start();
    uint64_t before = model.stateHash();
    model.refalsh();
    // The seed is fixed, so whether the two deals differ does not vary from run to run.
    EXPECT_NE(model.stateHash(), before);
    EXPECT_FALSE(hasReadyLine(model));
    EXPECT_EQ(model.iceLeft(), 2);
    // This layout has no holes, so each cell must hold a tile again.
    for (int i = 0; i < kCellCount; ++i)
        EXPECT_EQ(model.tileAt(i).present(), model.cellValue(i) != 0);
}
