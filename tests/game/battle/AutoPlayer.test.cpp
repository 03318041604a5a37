#include "battle/model/AutoPlayer.h"

#include <gtest/gtest.h>

using namespace battle;

namespace {

TEST(AutoPlayer, PlaysAGateToItsEndWithTheModelsAlone) {
    struct Case {
        int bossAttack;
        int bossLife;
        bool heroWins;
    };
    // A weak boss falls to the hero's strikes; a strong one wins before the hero gets far.
    for (const Case c : {Case{2, 1500, true}, Case{200, 100000, false}}) {
        SCOPED_TRACE(c.bossAttack);
        const FightSetup setup{
            .hero = {.id = 1000, .attack = 12, .life = 320, .attackType = 1},
            .boss = {.id = 1011, .attack = c.bossAttack, .life = c.bossLife, .attackType = 2},
            .skill2AttackTimes = 10};
        const AutoPlayResult result = AutoPlayer(BoardLayout{}, BattleRules{}, setup).play(17);
        ASSERT_TRUE(result.over) << "still fighting after " << result.seconds << " s";
        EXPECT_EQ(result.heroWon, c.heroWins);
        EXPECT_EQ(result.heroWon, result.heroLife > 0);
        EXPECT_EQ(result.endings, 1);
        EXPECT_GT(result.strikes, 0);
        EXPECT_GT(result.moves, 0);
    }
}

TEST(AutoPlayer, JudgesTheGateByItsGoalsAsTheGameDoes) {
    // A weak boss falls every time; whether the gate is won is up to its goals.
    const FightSetup setup{.hero = {.id = 1000, .attack = 12, .life = 320, .attackType = 1},
                           .boss = {.id = 1011, .attack = 2, .life = 1500, .attackType = 2},
                           .skill2AttackTimes = 10};
    struct Case {
        int goalNumber;
        LossReason reason;
    };
    for (const Case c : {Case{3, LossReason::None}, Case{100000, LossReason::GoalsLeft}}) {
        SCOPED_TRACE(c.goalNumber);
        const AutoPlayResult result =
            AutoPlayer(BoardLayout{}, BattleRules{.gateId = 0, .goals = {{1, c.goalNumber}}, .insect = {}},
                       setup)
                .play(17);
        ASSERT_TRUE(result.decided);
        EXPECT_TRUE(result.heroWon);
        EXPECT_EQ(result.lossReason, c.reason);
        EXPECT_EQ(result.won, c.reason == LossReason::None);
        EXPECT_EQ(result.goalsLeft > 0, c.reason == LossReason::GoalsLeft);
    }
}

TEST(AutoPlayer, EveryMoveIsASwapOfNeighbours) {
    // A move to a tile that is no neighbour (one step right off the row's end) starts no swap;
    // counted anyway it would be one a frame.
    const FightSetup setup{.hero = {.id = 1000, .attack = 12, .life = 320, .attackType = 1},
                           .boss = {.id = 1011, .attack = 20, .life = 3000, .attackType = 2},
                           .skill2AttackTimes = 10};
    const AutoPlayer player(BoardLayout{}, BattleRules{}, setup);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const AutoPlayResult result = player.play(seed);
        EXPECT_GT(result.moves, 0);
        EXPECT_LE(result.moves * 0.15, result.seconds) << "a swap takes 0.15 s";
    }
}

TEST(AutoPlayer, TheSameSeedPlaysTheSameGateAndOtherSeedsPlayOthers) {
    const FightSetup setup{.hero = {.id = 1004, .attack = 12, .life = 320, .attackType = 1},
                           .boss = {.id = 1011, .attack = 20, .life = 3000, .attackType = 2},
                           .skill2AttackTimes = 10};
    const AutoPlayer player(BoardLayout{}, BattleRules{}, setup);
    const AutoPlayResult first = player.play(23);
    const AutoPlayResult second = player.play(23);
    EXPECT_EQ(first.boardHash, second.boardHash);
    EXPECT_EQ(first.fightHash, second.fightHash);
    EXPECT_EQ(first.seconds, second.seconds);
    EXPECT_EQ(first.moves, second.moves);
    EXPECT_EQ(first.heroLife, second.heroLife);

    // Another seed deals other boards: at least one of a few plays a different game.
    bool anyDiffers = false;
    for (uint64_t seed = 24; seed < 28 && !anyDiffers; ++seed)
        anyDiffers = player.play(seed).boardHash != first.boardHash;
    EXPECT_TRUE(anyDiffers);
}

} // namespace
