/*
 * Plays whole gates with a bot, in virtual time and from a fixed seed, so that the board and fight
 * models have to finish a battle without a scene. Each pass of the loop steps the board, hands its
 * events to the fight, makes a move if the board is idle, then advances clock and fight by the
 * same frame. When the fight ends, the board is told. The tests check the summary of a run against
 * the expected winner or against a second run.
 */
#include "battle/fight/FightModel.h"
#include "battle/model/BoardModel.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

using namespace battle;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Outcome {
    bool over = false;
    bool heroWon = false;
    int endings = 0;
    int strikes = 0;
    double seconds = 0;
    uint64_t boardHash = 0;
    uint64_t fightHash = 0;
};

// A bot with the two models and no node: it makes the hinted move whenever the board takes one.
Outcome playGate(uint64_t seed, const FightSetup& setup) {
    // Clock and random generator are shared singletons, so both are fixed before the models are
    // built; otherwise a draw made while building or starting them would not come from the seed.
    engine::Clock::instance().useVirtual(1'700'000'000.0);
    engine::Random::instance().fixSeed(seed);
    BoardModel board{BoardLayout{}};
    FightModel fight(setup);
    board.start();
    fight.continueGame(); // the guide closed
    Outcome outcome;
    // The limit of 900 s of fight time ends a run in which neither side falls; outcome.over then
    // stays false and the test reports it.
    while (!fight.isOver() && fight.time() < 900) {
        board.step();
        for (const BoardEvent& event : board.events()) {
            if (event.type == BoardEventType::HeroStrike) ++outcome.strikes;
            fight.onBoardEvent(event);
        }
        board.clearEvents();
        if (board.isIdle()) {
            const int cell = board.getGuideIndex();
            if (cell >= 0) {
                board.tapCell(cell);
                // The hint names a single cell, so its four neighbours are tried in turn. At an
                // edge of the board some of these indices are no real neighbours, and the loop
                // relies on tempSwapIndex to refuse them. The break keeps it to one swap per idle
                // pass.
                for (int partner : {cell + 1, cell - 1, cell + kBoardWidth, cell - kBoardWidth})
                    if (board.tempSwapIndex(cell, partner)) {
                        board.tapCell(partner);
                        break;
                    }
            } else {
                board.refalsh();
            }
        }
        engine::Clock::instance().advance(kFrame);
        fight.advance(kFrame);
        for (const FightEvent& event : fight.events())
            if (event.type == FightEventType::FightEnded) ++outcome.endings;
        fight.clearEvents();
        if (fight.isOver()) board.setOver(true);
    }
    outcome.over = fight.isOver();
    outcome.heroWon = fight.heroWon();
    outcome.seconds = fight.time();
    outcome.boardHash = board.stateHash();
    outcome.fightHash = fight.stateHash();
    // Later tests in the same process use these singletons too, so neither the seed nor the
    // virtual time may outlive the run.
    engine::Random::instance().unfixSeed();
    engine::Clock::instance().useReal();
    return outcome;
}

TEST(FightBot, PlaysAGateToItsEndWithTheModelsAlone) {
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
        const Outcome outcome = playGate(17, setup);
        ASSERT_TRUE(outcome.over) << "still fighting after " << outcome.seconds << " s";
        EXPECT_EQ(outcome.heroWon, c.heroWins);
        EXPECT_EQ(outcome.endings, 1);
        EXPECT_GT(outcome.strikes, 0);
    }
}

TEST(FightBot, TheSameSeedPlaysTheSameGate) {
    const FightSetup setup{.hero = {.id = 1004, .attack = 12, .life = 320, .attackType = 1},
                           .boss = {.id = 1011, .attack = 20, .life = 3000, .attackType = 2},
                           .skill2AttackTimes = 10};
    // playGate sets the seed itself, so the second run does not continue the draws of the first.
    const Outcome first = playGate(23, setup);
    const Outcome second = playGate(23, setup);
    EXPECT_EQ(first.boardHash, second.boardHash);
    EXPECT_EQ(first.fightHash, second.fightHash);
    EXPECT_EQ(first.seconds, second.seconds);
}

} // namespace
