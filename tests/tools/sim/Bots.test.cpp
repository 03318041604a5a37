/*
 * Tries the move search, the trial of a move and the bots on one small board whose only two moves
 * are known beforehand. The fixture puts the process-wide clock and random generator into a
 * virtual, seeded state before each test and gives them back afterwards. Inside that frame each
 * test builds its own board, so a move made on one never reaches the next.
 */
#include "Bots.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

namespace {

using battle::BoardModel;

// Kinds 0..3 in a pattern without any line or move, and two ready moves: a swap that lines up
// three of kind 4 in the bottom row, and one that lines up three of kind 5 in the top row.
BoardModel twoMoveBoard() {
    battle::BoardLayout layout;
    layout.change = 6;
    BoardModel board{layout};
    // The base pattern uses kinds 0 to 3 only, so the 4s and 5s set below can line up with nothing
    // but each other.
    battle::BoardTiles tiles;
    for (int row = 0; row < battle::kBoardHeight; ++row)
        for (int col = 0; col < battle::kBoardWidth; ++col)
            tiles.kinds[battle::indexOf(row, col)] = (row + 2 * col) % 4;
    // Rows are given top first: the top row 0, the bottom row 6.
    for (int col : {0, 1, 3})
        tiles.kinds[battle::indexOf(0, col)] = 5;
    // Columns 3, 5 and 6 hold kind 4, so swapping columns 3 and 4 lines up 4, 5 and 6. In the top
    // row, swapping columns 2 and 3 lines up 0, 1 and 2.
    for (int col : {3, 5, 6})
        tiles.kinds[battle::indexOf(6, col)] = 4;
    board.placeTiles(tiles);
    // Lets the board settle for at most 120 frames, two virtual seconds. The clock is moved by
    // hand, so this needs the fixture's virtual clock.
    for (int i = 0; i < 120 && !board.isIdle(); ++i) {
        board.step();
        board.clearEvents();
        engine::Clock::instance().advance(1.0 / 60);
    }
    return board;
}

class BotBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Clock::instance().useVirtual(1000);
        engine::Random::instance().fixSeed(9);
    }
    void TearDown() override {
        engine::Random::instance().unfixSeed();
        engine::Clock::instance().useReal();
    }
};

TEST_F(BotBoard, ATriedMoveLeavesBoardChanceAndClockAsTheyWere) {
    BoardModel board = twoMoveBoard();
    ASSERT_TRUE(board.isIdle());
    const uint64_t hash = board.stateHash();
    const double now = engine::Clock::instance().monotonic();
    const engine::Random::Snapshot chance = engine::Random::instance().snapshot();
    const std::vector<sim::Move> moves = sim::movesOf(board);
    ASSERT_EQ(moves.size(), 2u);
    for (const sim::Move& move : moves) {
        const sim::Outcome out = sim::tryMove(board, move, -1);
        EXPECT_GE(out.tiles, 3);
    }
    EXPECT_EQ(board.stateHash(), hash);
    EXPECT_EQ(engine::Clock::instance().monotonic(), now);
    // The draw made after the trials must equal the one made from the snapshot taken before them.
    const long next = engine::Random::instance().lrand48();
    engine::Random::instance().restore(chance);
    EXPECT_EQ(engine::Random::instance().lrand48(), next);
}

TEST_F(BotBoard, TheGoalAwareBotTakesTheMoveOfTheGoalKind) {
    // Both kinds are tried, since a bot that ignores goals and favours one fixed move could pass
    // with one of them.
    for (const int goal : {4, 5}) {
        SCOPED_TRACE(goal);
        BoardModel board = twoMoveBoard();
        const sim::Wants wants{.goalKinds = {goal}, .goalCounts = {10}};
        const std::optional<sim::Move> move = sim::makeBot("goal-aware")->choose(board, wants);
        ASSERT_TRUE(move);
        EXPECT_GE(sim::tryMove(board, *move, -1).perKind[goal], 3);
    }
}

TEST_F(BotBoard, EveryBotFindsAMoveTheBoardTakes) {
    for (const std::string& name : sim::botNames()) {
        SCOPED_TRACE(name);
        BoardModel board = twoMoveBoard();
        const std::optional<sim::Move> move = sim::makeBot(name)->choose(board, {});
        ASSERT_TRUE(move);
        EXPECT_TRUE(sim::makeMove(board, *move));
    }
    // An unknown name gives null, not a default bot, so a caller must check before calling choose.
    EXPECT_EQ(sim::makeBot("nobody"), nullptr);
}

} // namespace
