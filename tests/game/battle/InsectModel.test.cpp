/*
 * Tests the insect that crawls over a board 7 cells wide: which removals hurt it, how its life
 * runs out, and where it may walk. The rule tests use static helpers or a bare model and need no
 * random numbers. The walking tests pass the same cell array to step() again and again, and
 * compare the targets it returns with the position the insect reports.
 */
#include "battle/model/InsectModel.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using battle::InsectModel;
using battle::kCellCount;

namespace {

// With every cell ordinary, only the edges of the board limit a walk.
std::array<int, kCellCount> openBoard() {
    std::array<int, kCellCount> cells;
    cells.fill(battle::kCellOrdinary);
    return cells;
}

// The generator is shared by the whole process, so its seed is fixed to make the walks repeatable
// and released afterwards, or later tests would inherit the fixed sequence.
class Insect : public ::testing::Test {
  protected:
    void SetUp() override { engine::Random::instance().fixSeed(21); }
    void TearDown() override { engine::Random::instance().unfixSeed(); }
    engine::Random& random = engine::Random::instance();
};

} // namespace

TEST(InsectRules, NeighboursAreTheEightCellsAroundWithoutWrapping) {
    struct Case {
        int pos;
        std::set<int> neighbours;
    } cases[] = {
        {24, {16, 17, 18, 23, 25, 30, 31, 32}},
        {21, {14, 15, 22, 28, 29}}, // left column: nothing of column 6 next to it
        {27, {19, 20, 26, 33, 34}}, // right column
        {3, {2, 4, 9, 10, 11}},     // bottom row
        {45, {37, 38, 39, 44, 46}}, // top row
        {0, {1, 7, 8}},
    };
    // Trying every cell catches an extra neighbour as well as a missing one. Cell 20 is one less
    // than 21, but it ends the row below and must not count.
    for (const Case& c : cases)
        for (int index = 0; index < kCellCount; ++index)
            EXPECT_EQ(InsectModel::isNeighbour(c.pos, index), c.neighbours.count(index) == 1)
                << "insect at " << c.pos << ", removal at " << index;
}

TEST(InsectRules, LivesAndSpeedsOfTheGate) {
    // Both arguments have to be above zero: a 0 in either place, or -2 in the second, refuses the
    // insect.
    EXPECT_TRUE(InsectModel::placeable(1, 6));
    EXPECT_FALSE(InsectModel::placeable(0, 6));
    EXPECT_FALSE(InsectModel::placeable(1, 0));
    EXPECT_FALSE(InsectModel::placeable(1, -2));
    EXPECT_FLOAT_EQ(InsectModel::stepSeconds(1.42f), 1.42f);
    // Zero or less falls back to one second, while a positive value passes through unchanged.
    EXPECT_FLOAT_EQ(InsectModel::stepSeconds(0), 1.0f);
    EXPECT_FLOAT_EQ(InsectModel::stepSeconds(-3), 1.0f);
}

TEST(InsectRules, HitsLowerTheLifeUntilItIsOut) {
    InsectModel insect(3, 24);
    EXPECT_FALSE(insect.hurt(24)); // its own cell
    EXPECT_FALSE(insect.hurt(10));
    EXPECT_EQ(insect.life(), 3);
    // Three neighbours of 24, one hit each, take the life from 3 to 0. Checking before each hit
    // shows that it is not out too early.
    for (int cell : {17, 18, 25}) {
        EXPECT_FALSE(insect.outOfLife());
        EXPECT_TRUE(insect.hurt(cell));
    }
    EXPECT_EQ(insect.life(), 0);
    EXPECT_TRUE(insect.outOfLife());
    EXPECT_EQ(insect.lifePercent(), 0);
    insect.setDead(true);
    // Cell 17 did hurt it above, but a dead insect takes no more hits, so its life does not drop
    // below 0.
    EXPECT_FALSE(insect.hurt(17));
    EXPECT_EQ(insect.life(), 0);
}

TEST(InsectRules, LifePercentOfTheMaximum) {
    InsectModel insect(6, 24);
    insect.setLife(3);
    EXPECT_EQ(insect.lifePercent(), 50);
    // A maximum of zero or less cannot be divided by, so the percentage is 0.
    insect.setMaxLife(0);
    EXPECT_EQ(insect.lifePercent(), 0);
    insect.setMaxLife(-4);
    EXPECT_EQ(insect.lifePercent(), 0);
}

TEST_F(Insect, CrawlsToOpenNeighboursAndNeverStraightBack) {
    const auto cells = openBoard();
    InsectModel insect(5, InsectModel::kStartCell);
    int at = insect.pos();
    for (int step = 0; step < 500; ++step) {
        // Read before step(), which sets the direction of the new move. Opposite directions are
        // each other's negatives, and 0 means there is no earlier move to turn back from.
        const int lastDirection = insect.oldDic();
        const int target = insect.step(cells, random);
        // step() returns the target while pos() still names the cell being left; the next call
        // starts from that target.
        ASSERT_EQ(insect.pos(), at) << "a step starts where the last one ended";
        // On an open board another way is always open, so it never turns back.
        if (lastDirection != 0) {
            ASSERT_NE(insect.oldDic(), -lastDirection);
        }
        ASSERT_TRUE(target >= 0 && target < kCellCount);
        const bool sideways = target == at + 1 || target == at - 1;
        ASSERT_TRUE(sideways || target == at + 7 || target == at - 7);
        // A difference of 1 is not enough: 20 and 21 are next to each other by index, yet 20 / 7
        // is 2 and 21 / 7 is 3.
        if (sideways) {
            ASSERT_EQ(target / 7, at / 7) << "walked off a side";
        }
        at = target;
    }
}

TEST_F(Insect, WalksOnlyOnOrdinaryCells) {
    auto cells = openBoard();
    // A corridor along row 3; every other cell is a hole or a fixed object.
    for (int index = 0; index < kCellCount; ++index)
        if (index / 7 != 3) cells[index] = index % 2 ? battle::kCellHole : battle::kCellFixed;
    InsectModel insect(5, InsectModel::kStartCell);
    std::set<int> visited;
    int target = insect.pos();
    for (int step = 0; step < 200; ++step) {
        target = insect.step(cells, random);
        visited.insert(target);
    }
    for (int cell : visited)
        EXPECT_EQ(cell / 7, 3) << cell;
    // Row 3 is cells 21 to 27. At either end the only open cell is the one it came from, so here
    // it does turn straight back.
    EXPECT_TRUE(visited.count(21) && visited.count(27)) << "it reaches both ends and turns there";
}

TEST_F(Insect, WalledInItStaysOnItsCell) {
    std::array<int, kCellCount> cells{}; // all holes
    cells[InsectModel::kStartCell] = battle::kCellOrdinary;
    InsectModel insect(5, InsectModel::kStartCell);
    for (int step = 0; step < 10; ++step) {
        // With no way open, the answer is still a valid cell, its own, and not an index off the
        // board.
        EXPECT_EQ(insect.step(cells, random), InsectModel::kStartCell);
        EXPECT_EQ(insect.pos(), InsectModel::kStartCell);
    }
}
