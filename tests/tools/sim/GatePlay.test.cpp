/*
 * Plays whole simulated fights on a plain gate and checks how they end, how they repeat and how
 * fast the bot taps. The boss's attack and life are chosen so lopsided that the outcome is known
 * where a test needs one, while the hero stays the same throughout. Other tests compare two runs
 * of one seed, or switch on a setting that keeps a fighter from falling to measure what the rest
 * of the fight takes.
 */
#include "GatePlay.h"

#include "data/MFGateConf.h"

#include <gtest/gtest.h>

namespace {

using sim::PlayResult;
using sim::PlaySettings;

// Only the boss varies. With the hero's attack of 12, a boss of 600 life stands for about 50 plain
// attacks, and one of 100,000 for more than 8,000.
battle::FightSetup fighters(int bossAttack, int bossLife) {
    return {.hero = {.id = 1000, .attack = 12, .life = 320, .attackType = 1},
            .boss = {.id = 1011, .attack = bossAttack, .life = bossLife, .attackType = 2},
            .skill2AttackTimes = 10};
}

// A full board of five kinds; tests add goals to it.
struct PlainGate : MFGateConf {
    PlainGate() {
        m_ID = 900;
        m_change = 5;
    }
};

// Both fights are far from even, so the result must not hang on how well a bot plays. A win has an
// empty reason name.
TEST(GatePlay, EveryBotPlaysAGateToItsEnd) {
    struct Case {
        int bossAttack;
        int bossLife;
        bool heroWins;
    };
    const PlainGate gate;
    for (const std::string& bot : sim::botNames())
        for (const Case c : {Case{2, 600, true}, Case{200, 100000, false}}) {
            SCOPED_TRACE(bot + " boss attack " + std::to_string(c.bossAttack));
            PlaySettings settings;
            settings.bot = bot;
            const PlayResult play = sim::playGate(gate, fighters(c.bossAttack, c.bossLife), settings, 17);
            EXPECT_FALSE(play.timeUp);
            EXPECT_EQ(play.won, c.heroWins);
            EXPECT_EQ(sim::reasonName(play), c.heroWins ? "" : "heroFell");
            EXPECT_GT(play.moves, 0);
        }
}

TEST(GatePlay, TheSameSeedPlaysTheSameGameAndOtherSeedsPlayOthers) {
    const PlainGate gate;
    const PlayResult first = sim::playGate(gate, fighters(6, 2500), PlaySettings{}, 23);
    const PlayResult again = sim::playGate(gate, fighters(6, 2500), PlaySettings{}, 23);
    // The seconds are compared exactly, without a tolerance: the same seed has to repeat the same
    // steps, not merely come close.
    EXPECT_EQ(first.seconds, again.seconds);
    EXPECT_EQ(first.heroLife, again.heroLife);
    ASSERT_EQ(first.taps.size(), again.taps.size());
    for (size_t i = 0; i < first.taps.size(); ++i)
        EXPECT_EQ(first.taps[i].cell, again.taps[i].cell) << "tap " << i;
    bool anyDiffers = false;
    // One other seed might by chance end with the same time and life, so up to four are tried
    // until one differs.
    for (uint64_t seed = 24; seed < 28 && !anyDiffers; ++seed) {
        const PlayResult other = sim::playGate(gate, fighters(6, 2500), PlaySettings{}, seed);
        anyDiffers = other.seconds != first.seconds || other.heroLife != first.heroLife;
    }
    EXPECT_TRUE(anyDiffers);
}

TEST(GatePlay, JumpsOverRestingFramesPlayTheSameGameAsFrameByFrame) {
    // The goal gives the goal-aware bot something to weigh, so the two bots do not just play
    // alike.
    PlainGate gate;
    gate.m_getIndex = {2};
    gate.m_getNum = {12};
    for (const char* bot : {"first-hint", "goal-aware"})
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(bot) + " seed " + std::to_string(seed));
            PlaySettings jumping;
            jumping.bot = bot;
            PlaySettings stepping = jumping;
            // The only difference between the two runs. A jump that overshoots a frame where
            // something happens would shift the later taps, so frames are compared as well as
            // cells.
            stepping.jumps = false;
            const PlayResult a = sim::playGate(gate, fighters(6, 2500), jumping, seed);
            const PlayResult b = sim::playGate(gate, fighters(6, 2500), stepping, seed);
            EXPECT_EQ(a.won, b.won);
            EXPECT_EQ(a.moves, b.moves);
            EXPECT_EQ(a.seconds, b.seconds);
            EXPECT_EQ(a.heroLife, b.heroLife);
            EXPECT_EQ(a.bossLife, b.bossLife);
            ASSERT_EQ(a.taps.size(), b.taps.size());
            for (size_t i = 0; i < a.taps.size(); ++i) {
                EXPECT_EQ(a.taps[i].frame, b.taps[i].frame) << "tap " << i;
                EXPECT_EQ(a.taps[i].cell, b.taps[i].cell) << "tap " << i;
            }
        }
}

TEST(GatePlay, TheBotMovesNoFasterThanItsPace) {
    const PlainGate gate;
    for (const double pace : {0.0, 1.5, 3.0}) {
        SCOPED_TRACE(pace);
        PlaySettings settings;
        settings.pace = pace;
        const PlayResult play = sim::playGate(gate, fighters(3, 3000), settings, 5);
        ASSERT_GT(play.moves, 3);
        // Far enough in the past that the first tap passes at any pace.
        long last = -1'000'000;
        for (const sim::Tap& tap : play.taps) {
            if (tap.frame == last) continue; // the second tap of a swap
            // The pace is in seconds at 60 frames each: 1.5 gives 90 frames, less one for
            // rounding, so 89. At pace 0 the bound is -1 and asks nothing.
            EXPECT_GE(tap.frame - last, static_cast<long>(pace * 60) - 1);
            last = tap.frame;
        }
        if (pace > 0) {
            // The first move waits for its pace too, so n moves take at least n paces and not n -
            // 1.
            EXPECT_GE(play.seconds, pace * play.moves);
        }
    }
}

// The boss's 300 life lasts about 25 attacks of 12, nowhere near 400 tiles of kind 3, and his
// attack of 1 hardly hurts the hero.
TEST(GatePlay, ABossFallingBeforeTheGoalsIsALossThatNamesTheGoal) {
    PlainGate gate;
    gate.m_getIndex = {3};
    gate.m_getNum = {400};
    const PlayResult play = sim::playGate(gate, fighters(1, 300), PlaySettings{}, 3);
    EXPECT_FALSE(play.won);
    EXPECT_EQ(sim::reasonName(play), "goalsLeft");
    EXPECT_EQ(play.goalKindLeft, 3);
    EXPECT_GT(play.goalsLeft, 0);
}

TEST(GatePlay, AnUnhurtHeroOutlivesTheBossAndShowsAllItDealt) {
    PlainGate gate;
    // A boss the hero cannot outlive: his 320 life go in a few strikes of 100.
    const PlayResult fell = sim::playGate(gate, fighters(100, 5000), PlaySettings{}, 4);
    ASSERT_FALSE(fell.won);
    ASSERT_EQ(sim::reasonName(fell), "heroFell");
    // The same fight and seed again, so the setting alone turns the loss into a win.
    PlaySettings unhurt;
    unhurt.unhurtHero = true;
    const PlayResult play = sim::playGate(gate, fighters(100, 5000), unhurt, 4);
    EXPECT_TRUE(play.won) << sim::reasonName(play);
    EXPECT_EQ(play.bossLife, 0);
    // Every strike of the whole fight is counted, far more than his own life would have taken.
    EXPECT_GT(play.heroMaxLife - play.heroLife, 5 * 320);
}

TEST(GatePlay, AnUnhurtBossShowsHowManyAttacksTheGoalsTake) {
    PlainGate gate;
    PlaySettings settings;
    // The fight goes on until the goals are met, and neither side can end it sooner.
    settings.goalsOnly = true;
    // Without goals they are met at once.
    const PlayResult none = sim::playGate(gate, fighters(50, 100), settings, 2);
    EXPECT_EQ(none.goalSeconds, 0);
    EXPECT_EQ(none.goalAttacks, 0);
    // Ten tiles of one kind cost the boss at least ten attacks; neither fighter falls.
    gate.m_getIndex = {1};
    gate.m_getNum = {10};
    const PlayResult ten = sim::playGate(gate, fighters(50, 100), settings, 2);
    EXPECT_GT(ten.goalSeconds, 0);
    // At 12 an attack, 100 life would be gone after nine, so ten attacks with life left show that
    // the boss was kept standing.
    EXPECT_GE(ten.goalAttacks, 10);
    EXPECT_GT(ten.heroLife, 0);
    EXPECT_GT(ten.bossLife, 0);
}

} // namespace
